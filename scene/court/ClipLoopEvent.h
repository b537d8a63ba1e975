// The moment in a character's animation where the scene hangs an event: once the state its
// controller plays has looped `loops` times, `onReached` runs (once for that state; a state
// started again counts afresh). The seated fans' change of animation hangs on the first fan's.
// Main thread only.
#pragma once

#include <functional>

#include "engine/core/Component.h"

class ClipLoopEvent : public engine::Component {
 public:
  double loops = 1.0;
  std::function<void()> onReached;

  void OnFrame() override;

 private:
  double last_ = 0.0;
  bool fired_ = false;
};
