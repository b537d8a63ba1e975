// A game file reaching up into the scene parts, the front-ends and SDL: four forbidden arrows.
#include <vector>
#include "rally/GameData.h"
#include "engine/core/Component.h"
#include "scene/session/GameSession.h"
#include "app/WindowGame.h"
#include <SDL.h>
  #  include "engine/render/sdl/Renderer.h"
