// Notices the player's paddle touching the ball. The flag is cleared when the ball bounces on
// the player's half and set by a contact with an object tagged "Paddle", so it tells at the
// paddle point whether this return was struck. Main thread only (contacts arrive in the fixed
// step).
#pragma once

#include "engine/core/Component.h"

class ObjectCollisionsLogic : public engine::Component {
 public:
  // The paddle has touched the ball since its last bounce on the player's half.
  bool paddleHit = true;

  bool GetPaddleHit() const { return paddleHit; }
  void SetPaddleHitTrue() { paddleHit = true; }
  void SetPaddleHitFlase() { paddleHit = false; }

  void OnTriggerEnter(engine::Collider& other) override;
};
