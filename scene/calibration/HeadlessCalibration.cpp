/*
 * Drives the calibration frame by frame: Step asks the autoplayer for input based on the last
 * frame's, runs one session frame with it and copies what the screen then shows. Play and
 * ScreenshotAt just repeat Step, and Load must have succeeded first.
 */
#include "scene/calibration/HeadlessCalibration.h"

#include "engine/base/Assert.h"
#include "music/AudioOffsetSetting.h"
#include "scene/calibration/CalibrationSceneBuilder.h"
#include "scene/run/MatchScreenshot.h"

HeadlessCalibration::HeadlessCalibration(CalibrationRunOptions options)
    : options_(std::move(options)),
      session_(options_),
      autoplayer_(options_.audioLagSeconds, options_.visualLagSeconds) {}

bool HeadlessCalibration::Load(std::string* error) {
  if (!session_.Load(error)) return false;
  // The calibration scene has to be up before Attach, which takes a loaded screen.
  session_.StartCalibration();
  autoplayer_.Attach(session_.scene());
  loaded_ = true;
  return true;
}

const LatencyCalibration* HeadlessCalibration::Screen() const {
  if (session_.scene().name() != CalibrationSceneBuilder::kSceneName) return nullptr;
  return session_.scene().FindOne<LatencyCalibration>();
}

bool HeadlessCalibration::Step() {
  RB_ASSERT(loaded_, "HeadlessCalibration played before a successful Load");
  if (stopped_) return false;
  const engine::InputFrame input = autoplayer_.NextInput(session_.engine().input().frame(), options_.frameSeconds);
  session_.Frame(input, options_.frameSeconds);
  elapsed_ += options_.frameSeconds;
  if (const LatencyCalibration* screen = Screen()) {
    // Copied each frame, because the component is gone once the screen is left and the accessors
    // must still answer.
    phase_ = screen->phase();
    listening_ = screen->listening();
    watching_ = screen->watching();
    stopped_ = phase_ == LatencyCalibration::Phase::failed || elapsed_ >= kLimitSeconds;
  } else {
    stopped_ = true;  // left: accepted
  }
  return !stopped_;
}

void HeadlessCalibration::Play() {
  while (Step()) {
  }
}

bool HeadlessCalibration::ScreenshotAt(double seconds, const std::filesystem::path& file, std::string* error) {
  // If the run stops before `seconds`, the scene showing at that point is drawn.
  while (elapsed_ < seconds && Step()) {
  }
  return MatchScreenshot::Save(session_.scene(), file.string(), error);
}

std::optional<int> HeadlessCalibration::StoredOffsetMs() const {
  const engine::PreferenceStore& store = session_.store();
  if (!store.HasKey(AudioOffsetSetting::kKey)) return std::nullopt;
  return AudioOffsetSetting::Load(store);
}
