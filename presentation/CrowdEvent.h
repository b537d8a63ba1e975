// Lets an animation event of the scene give the four seated fans new random seated animations.
// Main thread only.
#pragma once

#include "engine/core/Component.h"

class FansDanceAnimation;

class CrowdEvent : public engine::Component {
 public:
  FansDanceAnimation* fansDanceAnimation = nullptr;

  void Inject(engine::Injector& in) override;
  void EndAnimationPleyer1();
};
