// The continue offer's counter: from initialValue down to minimalValue, one number a second of
// real time (it runs while the paused match holds game time at 0). It starts when its object
// first becomes active and tells its listeners when a number starts to show, when it has shown
// for its second, and once when the count arrives at minimalValue. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/Event.h"

class CountDown : public engine::Component {
 public:
  // Seconds of real time each number shows.
  static constexpr double kStepSeconds = 1.0;

  // Set by the scene.
  int initialValue = 5;
  int minimalValue = 0;
  int currentValue = 0;
  engine::Event<int> onCountdownStart;
  engine::Event<int> onCountdown;
  engine::Event<int> onMinimalValueReached;

  void OnStart() override;

 private:
  // One number per pass: each pass but the last goes straight on to the next number.
  engine::Routine Count();
};
