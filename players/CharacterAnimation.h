// The player character's animation. Declared here with the entry points the rally and the
// paddle call; the swings come with the character's own work.
#pragma once

#include "engine/core/Component.h"

class CharacterAnimation : public engine::Component {
 public:
  // The serve animation's key frame: the player's forehand after the serve.
  virtual void Forhend() {}
  // The finger went up: stop running.
  virtual void IfPointUp() {}
};
