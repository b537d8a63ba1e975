// Tells whether presenting really waits for the display: a renderer may accept vsync and then
// present at once (no display behind it, a driver that ignores it). Fed the end time of every
// frame presented with vsync, it compares each run of kFrames frames with the display's refresh
// period and says, once and for good, when they came clearly faster, so that the run loop paces
// the frames itself. Pure arithmetic on the caller's clock readings; one loop's thread.
#pragma once

#include <chrono>
#include <optional>

namespace engine {

class VsyncCheck {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kFrames = 30;
  // Frames faster than this share of the refresh period do not wait for the display.
  static constexpr double kFastShare = 0.8;

  // `refreshRate` in Hz; 0 or less counts as 60. True from the frame that shows presenting
  // does not wait.
  bool FramePresented(Clock::time_point end, int refreshRate);
  bool waits() const { return !failed_; }

 private:
  std::optional<Clock::time_point> runStart_;
  int framesInRun_ = 0;
  bool failed_ = false;
};

}  // namespace engine
