/*
 * Shows and hides a court sprite by fading its alpha on two rally events. The injected managers
 * must be in place before StartUp registers the callbacks. Both callbacks call virtual methods, so
 * a derived hint can replace the animation and keep the registration.
 */
#include "presentation/Hinter.h"

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Injector.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "match/GameStateManager.h"
#include "rally/PathManager.h"

void Hinter::Inject(engine::Injector& in) {
  in.Required(gameStateManager, "gameStateManager");
  in.Required(pathManager, "pathManager");
}

void Hinter::StartUp() {
  RB_ASSERT(spriteRenderer != nullptr, "Hinter.spriteRenderer not set on '" + gameObject().name() + "'");
  gameStateManager->OnFloorFromPlayerHitInvoke([this] { StartAnimate(); });
  gameStateManager->OnPlayerHitInvoke([this] { DisableAnimation(); });
}

void Hinter::FadeTo(float alpha, double seconds) {
  auto& tweens = *engine().GetSystem<engine::TweenSystem>();
  // The kill goes by id, so hints that shared an animationID would cancel each other's fades.
  tweens.Kill(animationID);
  tweens.FadeTo(gameObject(), *spriteRenderer, alpha, seconds).SetId(animationID);
}

void Hinter::StartAnimate() {
  FadeTo(1.0f, kShowSeconds);
  // Only x and z follow the path; the sprite keeps its own height.
  const engine::Vec3 own = transform().position();
  transform().SetPosition({pathManager->GetPaddlePoint().x, own.y, pathManager->GetFromAIMidPoint().z});
}

void Hinter::DisableAnimation() { FadeTo(0.0f, kHideSeconds); }
