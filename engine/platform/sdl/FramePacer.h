// Spaces frames 1 / fps apart when nothing else does (no vsync): after each frame it says when
// the next one should begin. Frames keep to a steady grid, so short sleeps that overshoot do
// not add up; after a stall longer than a frame the grid starts again from now rather than
// racing to catch up. Pure timing arithmetic on the caller's clock readings; one loop's thread.
#pragma once

#include <chrono>
#include <optional>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // `now` is when the frame's work finished; fps below 1 means no pacing (it returns now).
  Clock::time_point NextFrameStart(Clock::time_point now, int fps);

 private:
  std::optional<Clock::time_point> next_;
  int fps_ = 0;
};

}  // namespace engine
