#include "engine/time/Time.h"

#include <algorithm>

#include "engine/base/Assert.h"

namespace engine {
namespace {
// Sums of frame deltas carry rounding; a step due "now" must not slip to the next frame.
constexpr double kEpsilon = 1e-9;
}  // namespace

void Time::SetFixedDeltaTime(double seconds) {
  RB_ASSERT(seconds > 0.0, "fixed step must be positive");
  fixedBase_ = fixedTime_;
  fixedSteps_ = 0;
  fixedStep_ = seconds;
}

void Time::SetTimeScale(double scale) {
  RB_ASSERT(scale >= 0.0, "time scale must not be negative");
  timeScale_ = scale;
}

void Time::AdvanceFrame(double realDelta) {
  realDelta = std::max(0.0, realDelta);
  ++frameCount_;
  realDelta_ = realDelta;
  realTime_ += realDelta;
  frameInterval_ = frameCount_ == 1 ? realDelta : frameInterval_ + kLeadSmoothing * (realDelta - frameInterval_);
  gameDelta_ = std::min(realDelta, maxDelta_) * timeScale_;
  if (followed_) gameDelta_ = follower_.Correct(gameTime_, gameDelta_, followed_());
  gameTime_ += gameDelta_;
  onTime_.Pass(gameTime_);
}

void Time::FrameShown(double secondsAfterStart) {
  secondsAfterStart = std::max(0.0, secondsAfterStart);
  shownAfter_ = shown_ ? shownAfter_ + kLeadSmoothing * (secondsAfterStart - shownAfter_) : secondsAfterStart;
  lastShownAfter_ = secondsAfterStart;
  shown_ = true;
}

bool Time::FixedStepDue() const { return fixedTime_ + fixedStep_ <= gameTime_ + kEpsilon; }

void Time::BeginFixedStep() {
  // Counting steps keeps the fixed clock free of accumulated rounding.
  ++fixedSteps_;
  fixedTime_ = fixedBase_ + static_cast<double>(fixedSteps_) * fixedStep_;
  inFixedStep_ = true;
}

}  // namespace engine
