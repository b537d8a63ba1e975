// The scoreboard's two counters, in tennis steps of 15: the player earns a step for every star
// reached during the song. They live for one scene; a replay starts them again at 0.
// Main thread only.
#pragma once

#include "engine/core/Component.h"

class Board : public engine::Component {
 public:
  static constexpr int kPointStep = 15;

  int AIplusPoint = 0;
  int playerPlusPoint = 0;

  void OnStart() override;

  // Adds a step to the player's points and returns the new value.
  int SetUpPlayerPoint();
  // Adds a step to the opponent's points and returns the new value.
  int SetUpAIPoint();
};
