// The computer opponent. Declared here so the match can be wired; the opponent's moves come
// with its own work.
#pragma once

#include "engine/core/Component.h"

class MoveAIPaddle : public engine::Component {};
