// Writes the scoreboard's counters into its two texts. The texts show the counters as they
// were at the start; only the opponent's jumps, to 45, at the player's first failure of a song.
// Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class UIText;
}

class Board;

class BoardViev : public engine::Component {
 public:
  // Set by the scene, with the two texts.
  Board* board = nullptr;
  engine::UIText* playerScore = nullptr;
  engine::UIText* AIScore = nullptr;

  void OnStart() override;

  void ChangeAIScore();
  void ChangePlayerScore();
  // The opponent's text becomes ":  45" whatever its counter holds.
  virtual void AIScoreAfterRestart();
};
