// The player character's animation. Declared here so the match can be wired; the swings come
// with the character's own work.
#pragma once

#include "engine/core/Component.h"

class CharacterAnimation : public engine::Component {};
