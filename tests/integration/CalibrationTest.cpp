// The latency calibration played headless by its autoplayer, and the offset it stores applied
// to a match: the ball then lands that much later on the device's clock.
#include <cmath>
#include <map>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "music/AudioOffsetSetting.h"
#include "scene/calibration/CalibrationSceneBuilder.h"
#include "scene/run/MatchScreenshot.h"
#include "scene/calibration/ClickSongWriter.h"
#include "scene/calibration/HeadlessCalibration.h"
#include "scene/builders/MatchSceneBuilder.h"
#include "tests/integration/HeadlessRunFixture.h"

namespace integration {
namespace {

using Phase = LatencyCalibration::Phase;

class CalibrationTest : public HeadlessRunTest {
 protected:
  CalibrationRunOptions Calibration(double audioLag, double visualLag) const {
    CalibrationRunOptions options;
    options.assetsDir = fs::path(RB_SOURCE_DIR) / "assets";
    options.dataDir = dir / "data";
    options.audioLagSeconds = audioLag;
    options.visualLagSeconds = visualLag;
    return options;
  }
};

double HeardOffset(GameSession& session) { return session.engine().GetSystem<engine::AudioSystem>()->HeardOffset(); }

TEST_F(CalibrationTest, LagsOf80And20msStoreSixtyWhichTheNextLaunchApplies) {
  {
    HeadlessCalibration run(Calibration(0.080, 0.020));
    std::string error;
    ASSERT_TRUE(run.Load(&error)) << error;
    run.Play();
    EXPECT_EQ(run.phase(), Phase::result);
    EXPECT_NEAR(run.listening().offset, 0.080, 0.002);
    EXPECT_NEAR(run.watching().offset, 0.020, 0.002);
    // About 33 clicks in each 20 s test, the first four left out.
    EXPECT_GE(run.listening().kept, 25);
    EXPECT_GE(run.watching().kept, 25);
    ASSERT_TRUE(run.StoredOffsetMs().has_value());
    EXPECT_NEAR(*run.StoredOffsetMs(), 60, 2);
    EXPECT_NEAR(HeardOffset(run.session()), 0.060, 0.002);
    // Accepting goes back to the song list.
    EXPECT_EQ(run.session().scene().name(), MatchSceneBuilder::kSceneName);
  }
  GameSession next(Calibration(0.0, 0.0));
  std::string error;
  ASSERT_TRUE(next.Load(&error)) << error;
  EXPECT_NEAR(HeardOffset(next), 0.060, 0.002);
}

TEST_F(CalibrationTest, TheFineTuneMovesTheBallAndIsWhatGetsStored) {
  HeadlessCalibration run(Calibration(0.100, 0.040));
  std::string error;
  ASSERT_TRUE(run.Load(&error)) << error;
  while (run.phase() != Phase::result && run.Step()) {
  }
  ASSERT_EQ(run.phase(), Phase::result);
  auto* screen = run.session().scene().FindOne<LatencyCalibration>();
  ASSERT_NE(screen, nullptr);
  const int proposed = screen->proposedMs();
  EXPECT_NEAR(proposed, 60, 2);
  screen->Later();
  screen->Later();
  screen->Later();
  screen->Earlier();
  EXPECT_EQ(screen->proposedMs(), proposed + 10);
  // The bouncing ball is timed on the heard clock, which now runs that far behind the device.
  EXPECT_NEAR(HeardOffset(run.session()), (proposed + 10) / 1000.0, 1e-9);
  run.Play();
  EXPECT_EQ(run.StoredOffsetMs(), proposed + 10);
}

TEST_F(CalibrationTest, WithoutTapsItStopsAfterTheFirstTestAsksToRetryBackKeepsTheOffsetAndSyncOpensItAgain) {
  GameSession session(Calibration(0.0, 0.0));
  std::string error;
  ASSERT_TRUE(session.Load(&error)) << error;
  AudioOffsetSetting::Store(session.store(), 25);
  AudioOffsetSetting::Apply(*session.engine().GetSystem<engine::AudioSystem>(), 25);
  session.StartCalibration();
  auto* screen = session.scene().FindOne<LatencyCalibration>();
  ASSERT_NE(screen, nullptr);
  // The listening test passes without a tap, showing its taps and its time left as it goes, and
  // the calibration stops there: the second test would not make it usable.
  const engine::InputFrame idle;
  int frame = 0;
  for (; frame < 60 * 5 + 30; ++frame) session.Frame(idle, 1.0 / 60.0);  // 5.5 s in
  EXPECT_EQ(screen->status->text(), "Taps: 0   \u00b7   15 s left");
  for (; frame < 60 * 41 && screen->phase() != Phase::failed; ++frame) session.Frame(idle, 1.0 / 60.0);
  ASSERT_EQ(screen->phase(), Phase::failed);
  EXPECT_LE(frame, 60 * static_cast<int>(LatencyCalibration::kTestSeconds) + 2);
  EXPECT_EQ(screen->listening().verdict, TapOffsetAnalysis::Verdict::tooShort);
  EXPECT_EQ(screen->instructions->text(), "Too few taps in the listening test.\nPlease try again.");
  EXPECT_EQ(screen->status->text(), "");
  if (const char* keep = std::getenv("RB_LOOK_DIR")) {
    EXPECT_TRUE(
        MatchScreenshot::Save(session.scene(), (fs::path(keep) / "screen-calibration-failed.png").string(), nullptr));
  }
  EXPECT_FALSE(screen->resultControls->activeSelf());
  EXPECT_TRUE(screen->retryControl->activeSelf());
  screen->Back();
  session.Frame(idle, 1.0 / 60.0);
  EXPECT_EQ(session.scene().name(), MatchSceneBuilder::kSceneName);
  EXPECT_EQ(AudioOffsetSetting::Load(session.store()), 25);
  EXPECT_NEAR(HeardOffset(session), 0.025, 1e-9);

  // The song list's Sync control opens it again.
  for (int i = 0; i < 10; ++i) session.Frame(idle, 1.0 / 60.0);
  engine::GameObject* sync = session.scene().FindObject("syncControl");
  ASSERT_NE(sync, nullptr);
  ASSERT_TRUE(sync->activeInHierarchy()) << "the song list is showing";
  sync->GetComponent<engine::UIButton>()->Click();
  session.Frame(idle, 1.0 / 60.0);
  EXPECT_EQ(session.scene().name(), CalibrationSceneBuilder::kSceneName);
}

// The real time of every onset flight's arrival in a run of `song` with the audio offset given: the
// frame a flight arrived in is the one whose song position the report gives for it.
std::vector<double> ArrivalTimes(HeadlessRunOptions options, int offsetMs) {
  options.audioOffsetMs = offsetMs;
  HeadlessRun run(options);
  std::string error;
  EXPECT_TRUE(run.Load(&error)) << error;
  std::map<double, double> realTimeAt;  // song position -> real time, frame by frame
  while (run.Step()) {
    const auto* song = run.songPlayer();
    // The virtual device plays in step with the engine's real clock: this is its clock.
    if (song && song->IsPlaying()) realTimeAt.emplace(song->Position(), run.engine().time().realTime());
  }
  const RunReport& report = run.report();
  EXPECT_EQ(report.endReason, RunReport::EndReason::completed);
  std::vector<double> arrivals;
  for (const auto& flight : report.flights) {
    if (flight.closing) continue;  // fixed lengths, some after the song's audio has ended
    const auto frame = flight.arrivalAudioTime ? realTimeAt.find(*flight.arrivalAudioTime) : realTimeAt.end();
    if (frame == realTimeAt.end()) {
      ADD_FAILURE() << "no frame for the arrival of the flight started at " << flight.startAudioTime;
      break;
    }
    arrivals.push_back(frame->second);
  }
  return arrivals;
}

TEST_F(CalibrationTest, AnOffsetOf60msLandsEveryOnsetFlight60msLaterOnTheDeviceClock) {
  HeadlessRunOptions options = Options(WriteSong("Offset Beat", ClickSongWriter::EvenOnsets(2.0f, 0.5f, 16.0f)));
  options.frameSeconds = 1.0 / 240.0;
  const std::vector<double> onTime = ArrivalTimes(options, 0);
  const std::vector<double> later = ArrivalTimes(options, 60);
  ASSERT_GT(onTime.size(), 12u);
  ASSERT_EQ(later.size(), onTime.size());
  for (std::size_t i = 0; i < onTime.size(); ++i) {
    SCOPED_TRACE("flight " + std::to_string(i));
    EXPECT_NEAR(later[i] - onTime[i], 0.060, options.frameSeconds + 1e-6);
  }
}

}  // namespace
}  // namespace integration
