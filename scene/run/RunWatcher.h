// Watches a run of a game session for its front-end, the window or a headless run: it runs the
// session's frames and follows which screens show, the song list as it first showed, the rally
// (see RallyRecorder), the game time the run has played, how the run ended, and when its
// picture is to be taken; and it puts the run's report together. How a run ends is the
// front-end's call: it says so with SetEndReason. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "scene/run/RallyRecorder.h"
#include "scene/run/RunReport.h"
#include "scene/run/ScreenWatcher.h"
#include "scene/run/ScreenshotMoment.h"

namespace engine {
struct InputFrame;
}

class GameSession;

class RunWatcher {
 public:
  RunWatcher() = default;
  ~RunWatcher();
  RunWatcher(const RunWatcher&) = delete;
  RunWatcher& operator=(const RunWatcher&) = delete;

  // Starts watching `session`, which must be loaded and started; Detach (or destroy this)
  // before the session goes.
  void Attach(GameSession& session);
  void Detach();

  // Runs one frame of the session and watches what it shows; the seconds the session's frame
  // took (watching left out).
  double Frame(const engine::InputFrame& input, double delta);

  const ScreenWatcher& screens() const { return screens_; }
  const RallyRecorder& recorder() const { return recorder_; }
  // The game time the run's frames have covered.
  double simulatedSeconds() const { return simulated_; }
  // The song list has shown and was noted (or the game has no songs to list).
  bool catalogTaken() const { return catalogTaken_; }
  // The song list as it first showed; empty while it has not.
  const std::vector<RunReport::CatalogEntry>& catalog() const { return catalog_; }

  RunReport::EndReason endReason() const { return endReason_; }
  void SetEndReason(RunReport::EndReason reason) { endReason_ = reason; }

  // The run's picture, to be taken at `moment`; ScreenshotDue says when.
  void AskScreenshot(ScreenshotMoment moment) { screenshot_ = std::move(moment); }
  void ForgetScreenshot() { screenshot_.reset(); }
  // After a frame: whether its picture is to be taken (see ScreenshotMoment::TakeNow).
  bool ScreenshotDue(double songSeconds);
  // A screen asked for has shown and its later picture is still to come.
  bool ScreenshotWaiting() const { return screenshot_ && screenshot_->Waiting(screens_); }
  const std::optional<ScreenshotMoment>& screenshot() const { return screenshot_; }

  // The report as the run stands, with the run's seed and the wall time the front-end counts.
  RunReport Report(std::uint64_t seed, double wallSeconds) const;

 private:
  void Watch();

  GameSession* session_ = nullptr;
  RallyRecorder recorder_;
  ScreenWatcher screens_;
  std::vector<RunReport::CatalogEntry> catalog_;
  bool catalogTaken_ = false;
  RunReport::EndReason endReason_ = RunReport::EndReason::none;
  double simulated_ = 0.0;
  std::optional<ScreenshotMoment> screenshot_;
};
