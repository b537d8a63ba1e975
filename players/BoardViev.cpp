#include "players/BoardViev.h"

void BoardViev::AIScoreAfterRestart() {}
