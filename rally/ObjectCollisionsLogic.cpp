#include "rally/ObjectCollisionsLogic.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void ObjectCollisionsLogic::OnTriggerEnter(engine::Collider& other) {
  // The table, the net and the opponent's racket touch the ball too; only the paddle counts.
  if (other.gameObject().CompareTag("Paddle")) paddleHit = true;
}
