// The computer opponent: runs to each return and strikes it back. Declared here with the entry
// points the rally calls; the opponent's moves come with its own work.
#pragma once

#include "engine/core/Component.h"

class MoveAIPaddle : public engine::Component {
 public:
  // The serve animation's key frame: the opponent's forehand after its serve.
  virtual void ForhendAi() {}
  // The rally is over: the player's super shot beat the opponent.
  virtual void OnWinGame() {}
};
