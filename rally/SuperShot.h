// The finishing smash as a special move; the smash itself is flown by the ball.
#pragma once

#include "rally/SpecialMove.h"

class SuperShot : public SpecialMove {};
