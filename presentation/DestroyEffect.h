// Removes a spawned effect 1 s of game time after each enable of its object. Main thread only.
#pragma once

#include "engine/core/Component.h"

class DestroyEffect : public engine::Component {
 public:
  static constexpr double kLifetime = 1.0;

  void OnEnable() override { Invoke(&DestroyEffect::DestroyAfterDelay, kLifetime); }
  void DestroyAfterDelay();
};
