/*
 * Times back-to-back runs of presented frames; the first call only starts the clock, and a failed
 * verdict stays.
 */
#include "engine/time/VsyncCheck.h"

namespace engine {

bool VsyncCheck::FramePresented(Clock::time_point end, int refreshRate) {
  if (failed_) return true;
  if (!runStart_) {
    runStart_ = end;
    framesInRun_ = 0;
    return false;
  }
  if (++framesInRun_ < kFrames) return false;
  const double seconds = std::chrono::duration<double>(end - *runStart_).count();
  const double period = 1.0 / (refreshRate > 0 ? refreshRate : 60);
  // At 60 Hz, 30 frames last 0.5 s, so under 0.4 s fails.
  failed_ = seconds < kFastShare * kFrames * period;
  runStart_ = end;
  framesInRun_ = 0;
  return failed_;
}

}  // namespace engine
