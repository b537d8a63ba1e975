// Engine code reaching into the game: forbidden.
#include <vector>
#include "engine/base/Math.h"
#include "match/GameController.h"
