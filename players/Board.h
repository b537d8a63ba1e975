// The scoreboard's two counters. Declared here so the match can be wired; the counting comes
// with the scoreboard's own work.
#pragma once

#include "engine/core/Component.h"

class Board : public engine::Component {};
