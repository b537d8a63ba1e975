// Whole songs played by the autoplayer: every ball lands on an onset of the song, the rally
// walks its four-step cycle, and the song ends with the closing flights, the finish and the
// super shot.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/UIText.h"
#include "match/GameStateManager.h"
#include "players/Board.h"
#include "players/BoardViev.h"
#include "players/MoveAIPaddle.h"
#include "presentation/BallEffects.h"
#include "progress/StarTracker.h"
#include "rally/ObjectLogic.h"
#include "scene/calibration/ClickSongWriter.h"
#include "tests/integration/HeadlessRunFixture.h"

namespace integration {
namespace {

using Flight = RunReport::Flight;

// Plays generated songs to their end with the autoplayer and compares the flights in the run's
// report with the onsets the song was written from. Flights come in two kinds: those aimed at an
// onset, which are held to its time, and closing ones, flown once the onsets have run out, which
// have fixed durations. The tests on the ending and the scoreboard also read the loaded scene, so
// they fetch its objects after Load() and before the match is played or stepped.
class RallyTimingTest : public HeadlessRunTest {};

// The title also appears in the record the run stores, and frameSeconds is both the step of the
// run and how late a ball may land.
struct SongCase {
  const char* title;
  std::vector<Halvex::OnsetRecord> onsets;
  double frameSeconds;
};

// The last case steps at 1/64 s, which binary floating point holds exactly, unlike 1/60 s, so the
// timing is checked with and without rounding in the step.
std::vector<SongCase> TimingCases() {
  return {{"Quarters", ClickSongWriter::EvenOnsets(2.0f, 0.25f, 24.0f), 1.0 / 60.0},
          {"Slow Beat", ClickSongWriter::EvenOnsets(1.7f, 0.7f, 30.0f), 1.0 / 60.0},
          {"Busy", ClickSongWriter::VariedOnsets(2.0f, 30.0f, 3), 1.0 / 60.0},
          {"Busy At 64", ClickSongWriter::VariedOnsets(2.0f, 30.0f, 11), 1.0 / 64.0}};
}

TEST_F(RallyTimingTest, EveryOnsetFlightLandsOnItsOnsetWithinAFrame) {
  for (const SongCase& c : TimingCases()) {
    SCOPED_TRACE(c.title);
    HeadlessRunOptions options = Options(WriteSong(c.title, c.onsets));
    options.frameSeconds = c.frameSeconds;
    HeadlessRun match(options);
    std::string error;
    ASSERT_TRUE(match.Load(&error)) << error;
    match.Play();
    const RunReport& report = match.report();

    EXPECT_EQ(report.endReason, RunReport::EndReason::completed);
    EXPECT_TRUE(report.failures.empty());
    int onsetFlights = 0;
    for (std::size_t i = 0; i < report.flights.size(); ++i) {
      const Flight& flight = report.flights[i];
      // Closing flights have no onset to land on.
      if (flight.closing) continue;
      ++onsetFlights;
      SCOPED_TRACE("flight " + std::to_string(i));
      EXPECT_TRUE(IsOnset(c.onsets, flight.aimedAudioTime())) << flight.aimedAudioTime();
      ASSERT_TRUE(flight.arrivalAudioTime.has_value());
      // A landing is noticed on a frame, so it may be up to one step late but not early. For a
      // ball aimed at 3.25 s with 1/60 s steps, about 3.2499 to 3.2667 s passes.
      EXPECT_GE(*flight.arrivalAudioTime, flight.aimedAudioTime() - 1e-4);
      EXPECT_LE(*flight.arrivalAudioTime, flight.aimedAudioTime() + c.frameSeconds + 1e-6);
    }
    // The rally ran through the whole song, not just its start.
    EXPECT_GT(onsetFlights, 20);
    // For a last onset at 24 s, the final flight has to start after 22 s.
    EXPECT_GT(report.flights.back().startAudioTime, c.onsets.back().timestamp - 2.0);
    EXPECT_GT(report.progress, 0.9f);
    EXPECT_EQ(report.stars, 3);
    EXPECT_EQ(report.storedRecord, "title:" + std::string(c.title) + ",stars:3;");
  }
}

TEST_F(RallyTimingTest, FlightsWalkTheCycleAndWaitTheirDestinationsMinimum) {
  const auto onsets = ClickSongWriter::VariedOnsets(2.0f, 24.0f, 5);
  HeadlessRun match(Options(WriteSong("Cycle", onsets)));
  std::string error;
  ASSERT_TRUE(match.Load(&error)) << error;
  match.Play();
  const auto& flights = match.report().flights;
  // At least nine flights, so the four-step cycle is seen twice in full and begun a third time.
  ASSERT_GT(flights.size(), 8u);
  // The minimum of a flight is the configured duration of the previous flight's destination
  // (shipped: toFloorFromPlayer 0.5, toAI 0.62, toFloorFromAi 0.5, toPlayer 0.62); the serve
  // waits 0.5 s.
  auto minimumAfter = [](DestinationTargets previous) {
    switch (previous) {
      case DestinationTargets::FromPlayerMiddle: return 0.5;
      case DestinationTargets::AI: return 0.62;
      case DestinationTargets::FromAIMiddle: return 0.5;
      default: return 0.62;
    }
  };
  for (std::size_t i = 0; i < flights.size(); ++i) {
    SCOPED_TRACE("flight " + std::to_string(i));
    // The target follows from the flight's place in the list alone, closing flights included, so
    // one skipped step would shift all the later ones.
    EXPECT_EQ(flights[i].target, CycleTarget(i));
    if (flights[i].closing) continue;
    // The serve has no flight before it and takes its own wait. A flight that follows one to the
    // AI, for example, has to last at least 0.62 s.
    const double minimum = i == 0 ? 0.5 : minimumAfter(flights[i - 1].target);
    EXPECT_GT(flights[i].duration, minimum - 1e-6);
    // Each flight starts where the one before arrived.
    if (i > 0) {
      // Compared exactly, as one flight's arrival is the next one's start. A missing arrival
      // becomes -1, which matches no start within the song.
      EXPECT_EQ(flights[i].startAudioTime, flights[i - 1].arrivalAudioTime.value_or(-1.0));
    }
  }
}

// Songs of different lengths meet the end of the onsets at every point of the cycle.
TEST_F(RallyTimingTest, TheSongEndsWithClosingFlightsTheFinishAndTheSuperShot) {
  // Gathered over all the songs: each one shows a single ending, and the check after the loop
  // needs both to have come up.
  bool finishedOnce = false, finishedTwice = false;
  // Each song is one onset of 0.25 s longer than the one before, so eight of them go round the
  // four-step cycle twice.
  for (float last : {20.0f, 20.25f, 20.5f, 20.75f, 21.0f, 21.25f, 21.5f, 21.75f}) {
    const std::string title = "Ending " + std::to_string(last);
    SCOPED_TRACE(title);
    HeadlessRun match(Options(WriteSong(title, ClickSongWriter::EvenOnsets(2.0f, 0.25f, last))));
    std::string error;
    ASSERT_TRUE(match.Load(&error)) << error;
    std::vector<double> finishesScheduled;
    // Registered after Load(), when the manager exists, and before Play(), so that no scheduling
    // is missed. It notes the engine's time, not the song's.
    match.scene().FindOne<Halvex::GameStateManager>()->OnGameFinish(
        [&] { finishesScheduled.push_back(match.engine().time().time()); });
    match.Play();
    const RunReport& report = match.report();
    ASSERT_EQ(report.endReason, RunReport::EndReason::completed);

    std::size_t firstClosing = 0;
    while (firstClosing < report.flights.size() && !report.flights[firstClosing].closing) ++firstClosing;
    // If no flight is closing, the search stops at the end of the list, and indexing there would
    // be out of range.
    ASSERT_LT(firstClosing, report.flights.size());
    for (std::size_t i = firstClosing; i < report.flights.size(); ++i) {
      const Flight& flight = report.flights[i];
      EXPECT_TRUE(flight.closing) << "once no onset is left, none comes back";
      const bool towardThePlayer =
          flight.target == DestinationTargets::FromAIMiddle || flight.target == DestinationTargets::Player;
      // Flights to the player's side take 0.5 s and those to the opponent's side 0.3 s.
      EXPECT_FLOAT_EQ(static_cast<float>(flight.duration), towardThePlayer ? 0.5f : 0.3f) << "flight " << i;
    }

    // Met with the flight to the player due, the finish is scheduled once, else twice 0.5 s apart.
    const bool playerDue = report.flights[firstClosing].target == DestinationTargets::Player;
    // Stops the test on a wrong count, since the entries are indexed below.
    ASSERT_EQ(finishesScheduled.size(), playerDue ? 1u : 2u);
    (playerDue ? finishedOnce : finishedTwice) = true;
    if (!playerDue) {
      EXPECT_NEAR(finishesScheduled[1] - finishesScheduled[0], 0.5, 1e-3);
    }
    // Counted from the first scheduling even where there are two: the second does not put off the
    // end of the match.
    EXPECT_NEAR(match.engine().time().time() - finishesScheduled[0], 6.0, 1.0 / 60.0 + 1e-6);

    // The player's last return never arrives: the super shot replaces it and flies off the court.
    const Flight& lastFlight = report.flights.back();
    EXPECT_EQ(lastFlight.target, DestinationTargets::FromPlayerMiddle);
    EXPECT_FALSE(lastFlight.arrivalAudioTime.has_value());
    const engine::Vec3 ball = match.scene().FindOne<ObjectLogic>()->transform().position();
    // Height and depth have one fixed end point, while the sideways position may lie anywhere
    // within 80 to either side.
    EXPECT_NEAR(ball.y, 20.0f, 1e-3f);
    EXPECT_NEAR(ball.z, 420.0f, 1e-3f);
    EXPECT_LE(std::abs(ball.x), 80.0f);
    // One shot even for the songs whose finish was scheduled twice.
    EXPECT_EQ(match.scene().FindOne<BallEffects>()->calls().superShotSonicEffect, 1);
    EXPECT_TRUE(match.scene().FindOne<MoveAIPaddle>()->gamefinsh) << "the opponent has lost the rally";
  }
  EXPECT_TRUE(finishedOnce && finishedTwice) << "the song lengths no longer cover both endings";
}

TEST_F(RallyTimingTest, TheStarsOfTheSongReachTheScoreboard) {
  HeadlessRun match(Options(WriteSong("Stars", ClickSongWriter::EvenOnsets(2.0f, 0.5f, 24.0f))));
  std::string error;
  ASSERT_TRUE(match.Load(&error)) << error;
  const auto* tracker = match.scene().FindOne<Halvex::GameProgress>();
  const auto* view = match.scene().FindOne<BoardViev>();
  bool oneStarShown = false;
  // Starts with the opening text and grows only when the text changes, so the many frames that
  // show the same score count once.
  std::vector<std::string> shown{view->playerScore->text()};
  while (match.Step()) {
    // The text follows the points within a frame of each star.
    if (tracker->starReached == 1 && match.scene().FindOne<Board>()->playerPlusPoint == 15 &&
        view->playerScore->text() == "15")
      oneStarShown = true;
    if (view->playerScore->text() != shown.back()) shown.push_back(view->playerScore->text());
  }
  EXPECT_TRUE(oneStarShown);
  // The exact list also rules out a skipped score, a repeated one or a fall back to an earlier
  // one.
  EXPECT_EQ(shown, (std::vector<std::string>{"0", "15", "30", "45"}));
  EXPECT_TRUE(match.scene().FindObject("scoreDivider")->activeSelf()) << "the board reads 45 : 0";
  EXPECT_EQ(tracker->starReached, 3);
  EXPECT_EQ(match.scene().FindOne<Board>()->playerPlusPoint, 45);
  EXPECT_EQ(view->playerScore->text(), "45");
  EXPECT_EQ(view->AIScore->text(), "0");
  for (const char* star : {"star1", "star2", "star3"})
    EXPECT_TRUE(match.scene().FindObject(star)->activeSelf()) << star;
}

}  // namespace
}  // namespace integration
