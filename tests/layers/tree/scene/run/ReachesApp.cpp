// A scene part reaching into the front-ends and the tools: two forbidden arrows.
#include "music/SongData.h"
#include "engine/render/sdl/Renderer.h"
#include "app/WindowGame.h"
#include "tools/import/SongJson.h"
