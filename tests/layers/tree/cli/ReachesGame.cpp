// The command-line helpers reaching into the game: forbidden.
#include "engine/base/Log.h"
#include "music/SongData.h"
