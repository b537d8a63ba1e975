// Marks an object as one of the ball's special moves; the ball keeps a list of them. No
// behaviour of its own yet.
#pragma once

#include "engine/core/Component.h"

class SpecialMove : public engine::Component {};
