// Strokes are timed from the ball's flights: a stroke plays a fixed lead before the ball
// arrives. A flight shorter than the lead leaves no time to wait, and the stroke plays at once
// rather than a frame late. Main thread only.
#pragma once

#include "engine/core/Component.h"

// Calls `stroke` on `player` after `delay` seconds of game time, as a delayed call that
// CancelInvokes drops; a delay that is not positive calls it now.
template <typename T>
void PlayStrokeAfter(T& player, void (T::*stroke)(), float delay) {
  if (delay > 0.0f)
    player.Invoke(stroke, delay);
  else
    (player.*stroke)();
}
