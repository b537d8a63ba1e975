// Engine code outside the SDL layer reaching into it: forbidden.
#include "engine/render/DrawList.h"
#include "engine/render/sdl/Renderer.h"
