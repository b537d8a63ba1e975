// Spaces frames 1 / fps apart when nothing else does (no vsync): after each frame it says when
// the next one should begin. Frames keep to a steady grid, so short sleeps that overshoot do
// not add up; after a stall longer than a frame the grid starts again from now rather than
// racing to catch up.
//
// A moment the game wants seen on time (when game time reaches a time asked with
// Time::ShowOnTime, on this clock) moves the frames around it: the first frame at or past it
// starts half a frame after it, so that its picture, whose game time is taken to the middle of
// its time on screen, goes to the display as that moment is heard; the frame before it is kept
// at least a quarter frame ahead of the moment. The grid goes on from the moved frame. A moved
// frame starts more than half a frame and at most a frame and a half after the one before it,
// unless the work itself ran longer. Pure timing arithmetic on the caller's clock readings; one
// loop's thread.
#pragma once

#include <chrono>
#include <optional>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // `now` is when the frame's work finished; fps below 1 means no pacing (it returns now).
  // `onTime`, if any, is the next moment to be seen on time; one at or before the start of the
  // frame just finished has been shown by it already, and changes nothing.
  Clock::time_point NextFrameStart(Clock::time_point now, int fps,
                                   std::optional<Clock::time_point> onTime = std::nullopt);

 private:
  // Where the next frame starts, the grid putting it at `grid`, for the moment `onTime`.
  static Clock::time_point OnTimeStart(Clock::time_point grid, Clock::time_point onTime, Clock::time_point now,
                                       Clock::duration period);

  std::optional<Clock::time_point> next_;
  int fps_ = 0;
};

}  // namespace engine
