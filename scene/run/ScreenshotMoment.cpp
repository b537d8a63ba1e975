/*
 * Decides, frame by frame, whether a picture is due. A song time gives one picture, a screen up to
 * two, and done_ then ends the asking.
 */
#include "scene/run/ScreenshotMoment.h"

#include <utility>

#include "scene/run/ScreenWatcher.h"

namespace {

// Frame times are summed: a second of frames may fall a rounding short of a second.
constexpr double kTimeSlack = 1e-9;

}  // namespace

ScreenshotMoment ScreenshotMoment::AtSongTime(double seconds) { return {std::string(), seconds}; }

ScreenshotMoment ScreenshotMoment::AtScreen(std::string screen) { return {std::move(screen), 0.0}; }

bool ScreenshotMoment::TakeNow(const ScreenWatcher& screens, double runSeconds, double songSeconds) {
  if (done_) return false;
  if (screen_.empty()) {
    done_ = songSeconds >= songSeconds_;
    return done_;
  }
  const auto shownAt = screens.FirstShownAt(screen_);
  if (!shownAt) return false;
  if (!firstTaken_) {
    firstTaken_ = true;
    return true;
  }
  // For a screen first shown at 3.0, the second picture is due from 4.0. If the screen has gone by
  // 3.5, the wait ends there without one.
  done_ = !screens.Showing(screen_) || runSeconds - *shownAt >= kScreenDelay - kTimeSlack;
  return done_ && screens.Showing(screen_);
}

bool ScreenshotMoment::Waiting(const ScreenWatcher& screens) const {
  return !done_ && !screen_.empty() && screens.FirstShownAt(screen_).has_value();
}
