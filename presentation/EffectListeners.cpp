/*
 * Each arrival event reaches every subscribed sprite, and each compares the target with its own
 * kind. A match runs Flash as a routine, whose tweens all carry the object's name as id so the
 * next flash can drop them together.
 */
#include "presentation/EffectListeners.h"

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Injector.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "rally/SpawnManager.h"

void EffectListeners::Inject(engine::Injector& in) { in.Required(spawnManager, "spawnManager"); }

void EffectListeners::OnStart() {
  animationName = gameObject().name();
  spriteEffect = gameObject().GetComponent<engine::SpriteRenderer>();
  RB_ASSERT(spriteEffect != nullptr, "EffectListeners on '" + animationName + "' needs a SpriteRenderer");
  RB_ASSERT(spawnManager != nullptr, "EffectListeners.spawnManager not set on '" + animationName + "'");
  spawnManager->onAnimationComplete.Subscribe(this, &EffectListeners::AnimateSpecialEffects);
}

void EffectListeners::AnimateSpecialEffects(engine::Vec3 animationPosition, DestinationTargets currentTarget) {
  if (currentTarget != animationTarget) return;
  // A flash still in its 0.1 s wait would otherwise start its fade-out in the middle of the new
  // one.
  StopAllRoutines();
  StartRoutine(Flash(animationPosition));
}

engine::Routine EffectListeners::Flash(engine::Vec3 animationPosition) {
  engine::Transform& sprite = spriteEffect->transform();
  const engine::Vec3 own = sprite.position();
  sprite.SetPosition({animationPosition.x, own.y, own.z});
  auto& tweens = *engine().GetSystem<engine::TweenSystem>();
  tweens.Kill(animationName);
  // The zero-second tweens set the start state, opaque and at no size, before the growth begins.
  tweens.FadeTo(gameObject(), *spriteEffect, 1.0f, 0.0).SetId(animationName);
  tweens.ScaleTo(sprite, 0.0f, 0.0).SetId(animationName);
  tweens.ScaleTo(sprite, 1.8f, 0.5).SetId(animationName);
  co_await engine::WaitSeconds(0.1);
  // Starts at 0.1 s and lasts 0.4 s, so the fade ends together with the 0.5 s growth.
  tweens.FadeTo(gameObject(), *spriteEffect, 0.0f, 0.4).SetId(animationName);
}
