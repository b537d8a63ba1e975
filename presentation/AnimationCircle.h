// A spinner: at every enable it starts an endless turn about its local z, one full turn per loop
// of animationTime x -0.005 seconds (so only a negative setting spins), each loop carrying on
// from where the last ended, on real time so it goes on while the game is paused. An earlier
// spin is never stopped. Main thread only.
#pragma once

#include "presentation/Animation.h"

class AnimationCircle : public Animation {
 public:
  static constexpr float kLoopDegrees = 359.0f;

  void AnimeStart() override;
  // Back to upright, then spins again.
  void OnCompleted();
};
