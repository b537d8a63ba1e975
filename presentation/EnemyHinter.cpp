/*
 * Shows a marker when the player hits the ball and hides it on the floor callback; StartUp
 * registers both.
 */
#include "presentation/EnemyHinter.h"

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match/GameStateManager.h"
#include "rally/PathManager.h"

void EnemyHinter::OnCreate() { animationID = "enemyHinterAnimation" + gameObject().name(); }

// Needs gameStateManager set beforehand, and pathManager by the first player hit.
void EnemyHinter::StartUp() {
  RB_ASSERT(spriteRenderer != nullptr, "EnemyHinter.spriteRenderer not set on '" + gameObject().name() + "'");
  gameStateManager->OnPlayerHitInvoke([this] { StartAnimate(); });
  gameStateManager->OnFloorFromPlayerHitInvoke([this] { DisableAnimation(); });
}

void EnemyHinter::StartAnimate() {
  FadeTo(1.0f, kShowSeconds);
  const engine::Vec3 own = transform().position();
  // Only x follows the waypoint, read once per hit; height and depth stay.
  transform().SetPosition({pathManager->savedFloorFromPlayerWaypoint.x, own.y, own.z});
}

void EnemyHinter::DisableAnimation() { FadeTo(0.0f, kHideSeconds); }
