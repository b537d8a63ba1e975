// The ball's special moves: SpecialMove marks an object as one of them (the ball keeps a list),
// and SuperShot is the finishing smash, which the ball itself flies. Neither has behaviour of
// its own yet, so the base lives here beside its one kind.
#pragma once

#include "engine/core/Component.h"

class SpecialMove : public engine::Component {};

class SuperShot : public SpecialMove {};
