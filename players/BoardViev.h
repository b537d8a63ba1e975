// Writes the scoreboard's counters into its two texts. Declared here with the operation the
// match flow calls at a first failure.
#pragma once

#include "engine/core/Component.h"

class BoardViev : public engine::Component {
 public:
  // The opponent's text jumps to 45 after the player's first failure.
  virtual void AIScoreAfterRestart();
};
