// The front-ends may include anything.
#include <SDL.h>
#include "scene/run/HeadlessRun.h"
#include "tools/import/ImportCommand.h"
#include "match/GameController.h"
