#include "engine/time/FramePacer.h"

#include <algorithm>

namespace engine {

FramePacer::Clock::time_point FramePacer::NextFrameStart(Clock::time_point now, int fps,
                                                         std::optional<Clock::time_point> onTime) {
  if (fps < 1) {
    next_.reset();
    return now;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  if (!next_ || fps != fps_) {
    fps_ = fps;
    next_ = now + period;
    return *next_;
  }
  const Clock::time_point previous = *next_;
  *next_ += period;
  if (*next_ < now) next_ = now;
  if (onTime && *onTime > previous) next_ = OnTimeStart(*next_, *onTime, now, period);
  return *next_;
}

FramePacer::Clock::time_point FramePacer::OnTimeStart(Clock::time_point grid, Clock::time_point onTime,
                                                      Clock::time_point now, Clock::duration period) {
  // The grid's frame being a period after the one before, which started before the moment, a
  // moved frame starts more than half a frame and at most a frame and a half after that one.
  const Clock::time_point before = onTime - period / 4;
  // Still well before the moment: the grid's frame stays where it is.
  if (grid < before) return grid;
  // Just before it: drawn a little earlier, so that it shows a time clear of the moment.
  if (grid < onTime) return std::max(before, now);
  // The first frame past it: half a frame after it.
  return std::max(onTime + period / 2, now);
}

}  // namespace engine
