// A flash sprite over the court that answers arrivals of one destination kind: when the ball
// arrives there, the sprite jumps to the ball's x, pops from nothing to 1.8 times its size and
// fades out. A new arrival of that kind restarts the flash. The object's name is the flash's
// tween id, so it must be unique among tweened objects. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "rally/DestinationTargets.h"

namespace engine {
class SpriteRenderer;
}

namespace Halvex {
class SpawnManager;
}

class EffectListeners : public engine::Component {
 public:
  // The destination kind this sprite reacts to; set by the scene.
  DestinationTargets animationTarget = DestinationTargets::Player;
  // The object's name, its tween id; taken when first active.
  std::string animationName;
  // The sprite on the same object; taken when first active.
  engine::SpriteRenderer* spriteEffect = nullptr;
  Halvex::SpawnManager* spawnManager = nullptr;

  void Inject(engine::Injector& in) override;
  void OnStart() override;

  // Flashes at the ball's x when `currentTarget` is this sprite's kind.
  void AnimateSpecialEffects(engine::Vec3 animationPosition, DestinationTargets currentTarget);

 private:
  engine::Routine Flash(engine::Vec3 animationPosition);
};
