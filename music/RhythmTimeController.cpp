/*
 * SetupSongStartupTime stores the zero that UpdateCurrentTime subtracts, so it must run first;
 * CurrentTime returns the last stored value.
 */
#include "music/RhythmTimeController.h"

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"

namespace {

const engine::Time& CurrentClock() {
  engine::Engine* eng = engine::Engine::Current();
  RB_ASSERT(eng != nullptr, "RhythmTimeController used with no engine running");
  return eng->time();
}

}  // namespace

double RhythmTimeController::UnscaledGameTime(const engine::Time& time) {
  const double scale = time.timeScale();
  // Time 10 at scale 0.5 gives 20. The whole elapsed time is divided, so changing the scale makes
  // the result jump.
  return scale > 0.0 ? time.time() / scale : time.time();
}

void RhythmTimeController::SetupSongStartupTime() {
  timeAtStart = static_cast<float>(UnscaledGameTime(CurrentClock()));
}

void RhythmTimeController::UpdateCurrentTime() {
  currentTime = static_cast<float>(UnscaledGameTime(CurrentClock()) - timeAtStart);
}
