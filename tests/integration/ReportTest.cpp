// The headless report: its members, a recording that replays a run exactly, a song that the
// game never ends, and a run pictured on its result screen.
#include <fstream>

#include "scene/calibration/ClickSongWriter.h"
#include "tests/integration/HeadlessRunFixture.h"

namespace integration {
namespace {

// Runs whole matches without a window and checks what they report. A test writes a small song,
// builds a HeadlessRun from options that name it, calls Load, and only then drives the run and
// reads its report. One test reads the report back from JSON; another compares two runs' reports
// in memory, the second fed by the first one's input file. The last two cover a song that Load
// refuses and a run driven by a screenshot request instead of Play. The fixture supplies the
// options, the song writer and the directory the output goes to.
class ReportTest : public HeadlessRunTest {};

// Returns the names in the order the file holds them, because ordered_json keeps insertion order.
// Comparing the result with a list therefore checks order as well as names.
std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

TEST_F(ReportTest, TheReportHoldsTheRunsMembersWithTheirTypes) {
  HeadlessRunOptions options = Options(WriteSong("Members", ClickSongWriter::EvenOnsets(2.0f, 0.25f, 16.0f)));
  options.seed = 77;
  HeadlessRun match(options);
  std::string error;
  ASSERT_TRUE(match.Load(&error)) << error;
  match.Play();
  ASSERT_TRUE(match.report().Write(dir / "r.json", &error)) << error;
  const auto json = nlohmann::ordered_json::parse(std::ifstream(dir / "r.json"));

  // The whole list must match, so a member added, dropped, renamed or moved in the report fails
  // here until this list follows.
  EXPECT_EQ(Keys(json), (std::vector<std::string>{"song", "seed", "endReason", "progress", "stars", "storedRecord",
                                                  "storeStatus", "storeProblem", "flights", "failures", "pauses",
                                                  "screens", "catalog", "audioOutSongStart", "simulatedSeconds",
                                                  "frames", "wallSeconds", "playToFirstNoteWallSeconds"}));
  // A song folder starts at once: no splash, no song list, no PLAY press to time.
  EXPECT_TRUE(json["playToFirstNoteWallSeconds"].is_null());
  EXPECT_EQ(json["screens"], nlohmann::ordered_json::array({"loading", "result"}));
  EXPECT_TRUE(json["catalog"].is_array() && json["catalog"].empty());
  EXPECT_EQ(json["song"], "Members");
  EXPECT_EQ(json["seed"], 77);
  EXPECT_EQ(json["endReason"], "completed");
  EXPECT_EQ(json["stars"], 3);
  EXPECT_EQ(json["storedRecord"], "title:Members,stars:3;");
  EXPECT_EQ(json["storeStatus"], "persistent");
  EXPECT_TRUE(json["storeProblem"].is_null());
  EXPECT_TRUE(json["failures"].is_array() && json["failures"].empty());
  EXPECT_TRUE(json["pauses"].is_array() && json["pauses"].empty());
  EXPECT_TRUE(json["audioOutSongStart"].is_null()) << "no mix file was asked for";
  EXPECT_GT(json["simulatedSeconds"].get<double>(), 14.0);
  // The frame count can be compared exactly with the report in memory, while wall time differs
  // from run to run and is only required to be positive.
  EXPECT_EQ(json["frames"].get<long>(), match.report().frames);
  EXPECT_GT(json["wallSeconds"].get<double>(), 0.0);

  const auto& flights = json["flights"];
  // This has to be an ASSERT: flights[0] and flights.back() below need a list that is not empty.
  ASSERT_GT(flights.size(), 8u);
  int closing = 0, cutShort = 0;
  for (const auto& flight : flights) {
    EXPECT_EQ(Keys(flight), (std::vector<std::string>{"target", "startAudioTime", "duration", "aimedAudioTime", "kind",
                                                      "arrivalAudioTime"}));
    EXPECT_DOUBLE_EQ(flight["aimedAudioTime"].get<double>(),
                     flight["startAudioTime"].get<double>() + flight["duration"].get<double>());
    EXPECT_TRUE(flight["kind"] == "onset" || flight["kind"] == "closing");
    // The comparison adds 1 when true and 0 when false, as does the null test for flights without
    // an arrival.
    closing += flight["kind"] == "closing";
    cutShort += flight["arrivalAudioTime"].is_null();
  }
  EXPECT_EQ(flights[0]["target"], "FromPlayerMiddle");
  EXPECT_GE(closing, 2);
  EXPECT_EQ(cutShort, 1) << "only the return that the super shot replaces";
  // With the count of exactly one above, this pins the flight without an arrival to the end of the
  // list: every earlier flight has an arrival time.
  EXPECT_TRUE(flights.back()["arrivalAudioTime"].is_null());
}

TEST_F(ReportTest, ARecordingReplaysTheRunExactly) {
  HeadlessRunOptions options = Options(WriteSong("Replay", ClickSongWriter::VariedOnsets(2.0f, 30.0f, 9)));
  options.seed = 1234;
  options.player.missRate = 0.5f;
  options.continueOnFailure = true;
  options.recordFile = dir / "run.input";
  // Declared outside the block so that the copied report outlives the first run, which is
  // destroyed before the replay is built.
  RunReport recorded;
  {
    HeadlessRun match(options);
    std::string error;
    ASSERT_TRUE(match.Load(&error)) << error;
    match.Play();
    ASSERT_TRUE(match.SaveRecording(&error)) << error;
    recorded = match.report();
  }
  // Without a failure, the failure comparison at the end would pass on two empty lists, and the
  // replay would never need the recorded continue.
  ASSERT_FALSE(recorded.failures.empty()) << "the run to replay should hold a failure and a continue";

  // Starts from the same options, so song and data stay equal, then changes the player, seed and
  // continue settings. If the replay used these instead of the recording, the results would be
  // expected to drift apart.
  HeadlessRunOptions replay = options;
  replay.player.autoplay = false;
  replay.player.missRate = 0.0f;
  replay.seed = 1;                   // the recording's own seed wins
  replay.continueOnFailure = false;  // and so does its continue
  replay.recordFile.clear();
  replay.replayFile = dir / "run.input";
  HeadlessRun match(replay);
  std::string error;
  ASSERT_TRUE(match.Load(&error)) << error;
  match.Play();
  const RunReport& replayed = match.report();

  EXPECT_EQ(replayed.seed, 1234u);
  EXPECT_EQ(replayed.endReason, recorded.endReason);
  EXPECT_EQ(replayed.frames, recorded.frames);
  EXPECT_EQ(replayed.progress, recorded.progress);
  // The sizes are asserted first because the loop indexes both lists by the recorded length.
  ASSERT_EQ(replayed.flights.size(), recorded.flights.size());
  for (std::size_t i = 0; i < recorded.flights.size(); ++i) {
    SCOPED_TRACE("flight " + std::to_string(i));
    EXPECT_EQ(replayed.flights[i].target, recorded.flights[i].target);
    // Times are compared with EXPECT_EQ, without a tolerance: a difference in the last bit already
    // counts as a replay that is not exact.
    EXPECT_EQ(replayed.flights[i].startAudioTime, recorded.flights[i].startAudioTime);
    EXPECT_EQ(replayed.flights[i].duration, recorded.flights[i].duration);
    EXPECT_EQ(replayed.flights[i].arrivalAudioTime, recorded.flights[i].arrivalAudioTime);
  }
  ASSERT_EQ(replayed.failures.size(), recorded.failures.size());
  for (std::size_t i = 0; i < recorded.failures.size(); ++i)
    EXPECT_EQ(replayed.failures[i].audioTime, recorded.failures[i].audioTime);
}

// Every onset comes before the serve delay: no ball could ever launch, so the song is refused
// when it is chosen, with one line, instead of a run that nothing ends.
TEST_F(ReportTest, ASongThatCouldNeverLaunchIsRefusedWhenChosen) {
  // The latest onset, 1.2 s, is still below the 1.5 s delay, so 0 of the 3 count where two are
  // needed. The expected message carries these numbers.
  HeadlessRun match(Options(WriteSong("Too Early", {{0.4f, 1.0f}, {0.8f, 1.0f}, {1.2f, 1.0f}}, 3.0)));
  std::string error;
  EXPECT_FALSE(match.Load(&error));
  EXPECT_EQ(error,
            "song 'Too Early' cannot be played: onsets hold 0 onsets after the serve delay of 1.5 s, and a "
            "rally needs at least two (the last onset is at 1.2 s)");
}

// The picture holds the run on the result screen for a moment; the run has still been ended by
// the game, and says so.
TEST_F(ReportTest, ARunPicturedOnItsResultScreenIsReportedCompleted) {
  HeadlessRun run(Options(WriteSong("Pictured", ClickSongWriter::EvenOnsets(2.0f, 0.5f, 6.0f))));
  std::string error;
  ASSERT_TRUE(run.Load(&error)) << error;
  // Takes the place of Play here: the call itself advances the loaded run until the result screen
  // is pictured.
  ASSERT_TRUE(run.ScreenshotAtScreen("result", dir / "result.png", &error)) << error;
  EXPECT_TRUE(run.stopped());
  // stopped() alone does not tell why the run ended, so the reason is checked separately.
  EXPECT_EQ(run.report().endReason, RunReport::EndReason::completed);
}

}  // namespace
}  // namespace integration
