// The base of small animations that start whenever their object is enabled: each enable calls
// AnimeStart, which subclasses override. Main thread only.
#pragma once

#include "engine/core/Component.h"

class Animation : public engine::Component {
 public:
  void OnEnable() override { AnimeStart(); }
  virtual void AnimeStart() {}
  // The scene sets the timing parameter.
  void SetAnimationTime(float seconds) { animationTime = seconds; }

 protected:
  // The timing parameter of subclasses.
  float animationTime = 0.0f;
};
