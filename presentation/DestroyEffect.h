// Removes a spawned effect 1 s of game time after each enable of its object: destroys it, or,
// for a copy kept in a pool for the next burst, switches it off. Main thread only.
#pragma once

#include "engine/core/Component.h"

class DestroyEffect : public engine::Component {
 public:
  static constexpr double kLifetime = 1.0;

  // Switched off instead of destroyed, to be used again.
  bool keepForReuse = false;

  void OnEnable() override { Invoke(&DestroyEffect::DestroyAfterDelay, kLifetime); }
  void DestroyAfterDelay();
};
