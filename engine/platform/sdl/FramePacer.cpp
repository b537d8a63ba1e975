/*
 * Moves a stored deadline on by one period per call.
 */
#include "engine/platform/sdl/FramePacer.h"

namespace engine {

FramePacer::Clock::time_point FramePacer::NextFrameStart(Clock::time_point now, int fps) {
  if (fps < 1) {
    next_.reset();
    return now;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  if (!next_ || fps != fps_) {
    fps_ = fps;
    next_ = now + period;
  } else {
    *next_ += period;
    // At 50 fps a deadline of 100 ms becomes 120; at 130 it becomes 130.
    if (*next_ < now) next_ = now;
  }
  return *next_;
}

}  // namespace engine
