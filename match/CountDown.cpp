#include "match/CountDown.h"

void CountDown::OnStart() {
  currentValue = initialValue;
  StartRoutine(Count());
}

engine::Routine CountDown::Count() {
  onCountdownStart.Raise(currentValue);
  for (;;) {
    co_await engine::WaitRealSeconds(kStepSeconds);
    onCountdown.Raise(currentValue);
    currentValue -= 1;
    const bool again = currentValue >= minimalValue;
    // The next number shows at once, before the arrival at the last one is announced.
    if (again) onCountdownStart.Raise(currentValue);
    if (currentValue == minimalValue) onMinimalValueReached.Raise(minimalValue);
    if (!again) co_return;
  }
}
