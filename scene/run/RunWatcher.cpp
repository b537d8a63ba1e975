/*
 * Drives a session frame by frame and gathers what its report needs. Each Frame runs the session,
 * adds the delta to the run's time and then looks at the screens, so the screen watcher sees the
 * state after the frame at the time the frame ended. Attach must come before Frame, and Report can
 * be asked for at any point.
 */
#include "scene/run/RunWatcher.h"

#include <chrono>

#include "engine/base/Assert.h"
#include "scene/run/CatalogSnapshot.h"
#include "scene/session/GameSession.h"
#include "scene/ScreenNames.h"

RunWatcher::~RunWatcher() { Detach(); }

void RunWatcher::Attach(GameSession& session) {
  session_ = &session;
  recorder_.Attach(session);
}

void RunWatcher::Detach() {
  recorder_.Detach();
  session_ = nullptr;
}

double RunWatcher::Frame(const engine::InputFrame& input, double delta) {
  RB_ASSERT(session_, "a run watched before it was attached to its session");
  const auto start = std::chrono::steady_clock::now();
  session_->Frame(input, delta);
  simulated_ += delta;
  // Read before Watch, so the cost of watching stays out of the result.
  const double work = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Watch();
  return work;
}

void RunWatcher::Watch() {
  screens_.Watch(session_->scene(), simulated_);
  if (!catalogTaken_ && screens_.Showing(ScreenNames::kSongList)) {
    catalog_ = CatalogSnapshot::Take(session_->scene());
    // An empty snapshot is tried again next frame, unless the configuration lists no songs.
    catalogTaken_ = !catalog_.empty() || session_->gameConfig().songsList.empty();
  }
}

bool RunWatcher::ScreenshotDue(double songSeconds) {
  return screenshot_ && screenshot_->TakeNow(screens_, simulated_, songSeconds);
}

RunReport RunWatcher::Report(std::uint64_t seed, double wallSeconds) const {
  RunReport report = recorder_.Report(seed, endReason_, simulated_, wallSeconds);
  report.screens = screens_.shown();
  report.catalog = catalog_;
  return report;
}
