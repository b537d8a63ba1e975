// The SDL layer may include SDL and the rest of the engine.
#include <SDL.h>
#include "engine/base/Rect.h"
#include "engine/render/DrawList.h"
