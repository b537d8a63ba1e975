// Misses with god mode off, as the shipped settings have it: a first miss fails the run or,
// answered by a continue, lets the song go on until a second miss completes it (the result screen
// then covers the tutorial's overlay, which the miss shows again); with god mode on
// the same misses fail nothing.
#include "engine/ui/UIText.h"
#include "match/GameStateManager.h"
#include "players/BoardViev.h"
#include "scene/calibration/ClickSongWriter.h"
#include "services/GlobalInfos.h"
#include "tests/integration/HeadlessRunFixture.h"

namespace integration {
namespace {

using Flight = RunReport::Flight;

class FailureTest : public HeadlessRunTest {
 protected:
  void SetUp() override {
    HeadlessRunTest::SetUp();
    song = WriteSong("Misses", ClickSongWriter::EvenOnsets(2.0f, 0.25f, 24.0f));
  }

  fs::path song;

  // The audio time of the first arrival at the paddle after `after`.
  static double NextPaddleArrival(const RunReport& report, double after) {
    for (const Flight& flight : report.flights)
      if (flight.target == DestinationTargets::Player && flight.arrivalAudioTime && *flight.arrivalAudioTime > after)
        return *flight.arrivalAudioTime;
    return -1.0;
  }
};

TEST_F(FailureTest, AFirstMissWithNothingToAnswerItEndsTheRunFailed) {
  HeadlessRunOptions options = Options(song);
  options.player.missRate = 1.0f;
  HeadlessRun match(options);
  std::string error;
  ASSERT_TRUE(match.Load(&error)) << error;
  match.Play();
  const RunReport& report = match.report();

  EXPECT_EQ(report.endReason, RunReport::EndReason::failed);
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_FALSE(report.failures[0].second);
  EXPECT_DOUBLE_EQ(report.failures[0].audioTime, NextPaddleArrival(report, 0.0)) << "the first ball to the player";
  EXPECT_FALSE(report.storedRecord.has_value()) << "a failed run stores no result";
  EXPECT_TRUE(Halvex::GameStateManager::die);
  EXPECT_TRUE(GlobalInfos::ableToContinue);
  EXPECT_EQ(match.scene().FindOne<BoardViev>()->AIScore->text(), ":  45");
  EXPECT_FALSE(match.scene().FindObject("scoreDivider")->activeSelf())
      << "the rival's score brings its own colon: the board shows one, not two";
}

TEST_F(FailureTest, AContinueLetsTheSongGoOnUntilTheSecondMissCompletesIt) {
  HeadlessRunOptions options = Options(song);
  options.player.missRate = 1.0f;
  options.continueOnFailure = true;
  HeadlessRun match(options);
  std::string error;
  ASSERT_TRUE(match.Load(&error)) << error;
  match.Play();
  const RunReport& report = match.report();

  EXPECT_EQ(report.endReason, RunReport::EndReason::completed);
  ASSERT_EQ(report.failures.size(), 2u);
  EXPECT_FALSE(report.failures[0].second);
  EXPECT_TRUE(report.failures[1].second);
  // After the continue the rally went on, through a whole exchange, to the next ball at the paddle.
  const double first = report.failures[0].audioTime;
  EXPECT_DOUBLE_EQ(report.failures[1].audioTime, NextPaddleArrival(report, first));
  int arrivedBetween = 0;
  for (const Flight& flight : report.flights)
    if (flight.arrivalAudioTime && *flight.arrivalAudioTime > first &&
        *flight.arrivalAudioTime < report.failures[1].audioTime)
      ++arrivedBetween;
  EXPECT_EQ(arrivedBetween, 3);
  EXPECT_FALSE(GlobalInfos::ableToContinue);
  EXPECT_FALSE(GlobalInfos::wasGameFinished);
  // A second failure is stored like a finished song, with the stars of the progress reached.
  EXPECT_EQ(report.storedRecord, "title:Misses,stars:" + std::to_string(report.stars) + ";");
  // The second miss showed the tutorial's overlay again; the result screen keeps it out of sight.
  ASSERT_TRUE(match.scene().FindObject("result")->activeInHierarchy());
  EXPECT_FALSE(match.scene().FindObject("tutorialOverlay")->activeInHierarchy());
}

TEST_F(FailureTest, WithGodModeOnTheSameMissesFailNothing) {
  HeadlessRunOptions options = Options(song);
  options.player.missRate = 1.0f;
  options.settingsFile = SettingsWith([](nlohmann::json& settings) { settings["godMode"] = true; });
  HeadlessRun match(options);
  std::string error;
  ASSERT_TRUE(match.Load(&error)) << error;
  match.Play();
  const RunReport& report = match.report();

  EXPECT_EQ(report.endReason, RunReport::EndReason::completed);
  EXPECT_TRUE(report.failures.empty());
  EXPECT_EQ(report.stars, 3);
  ASSERT_NE(match.autoplayer(), nullptr);
  EXPECT_GE(match.autoplayer()->plannedMisses(), 5);
  EXPECT_EQ(match.autoplayer()->plannedMisses(), match.autoplayer()->ballsToPlayer());
}

}  // namespace
}  // namespace integration
