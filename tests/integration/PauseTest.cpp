// Pausing and leaving a match as a player does it, headless through the keys the run sends
// (--press) and presses on the pause card's controls: the pause stops the song where it is and
// RESUME lets the same rally run on from there after a 3-2-1 in real time; RESTART and SONGS
// leave the match; a pause never reaches a continue offer; back on the song list asks to quit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIPointer.h"
#include "scene/calibration/ClickSongWriter.h"
#include "scene/menus/PauseMenu.h"
#include "scene/run/ScriptedPresses.h"
#include "services/GlobalInfos.h"
#include "tests/integration/HeadlessRunFixture.h"
#include "tests/support/MenuSteps.h"

namespace integration {
namespace {

// Plays one generated click song headless and checks what a pause does to the song position, the
// engine clock, the screens and the run's report. Play() feeds timed key presses in through the
// options, runs the match to its end and hands back the report. The tests that need to look inside
// a pause load a HeadlessRun themselves, step it up to a song time, send input with StepWithKey
// and PressControl, and read the scene through Showing. A run has to be loaded before it is played
// or stepped. The closing test checks the parser of scripted presses with no run at all.
class PauseTest : public HeadlessRunTest {
 protected:
  void SetUp() override {
    HeadlessRunTest::SetUp();
    song = WriteSong("Pause Clicks", ClickSongWriter::VariedOnsets(1.0f, 12.0f, 5), 1.0);
  }

  // An unreadable press fails the test but still returns a default one, because ASSERT cannot be
  // used in a function that returns a value.
  static ScriptedPresses::Press Press(const std::string& text) {
    std::string error;
    const auto press = ScriptedPresses::Parse(text, &error);
    EXPECT_TRUE(press) << error;
    return press.value_or(ScriptedPresses::Press{});
  }

  // Each call builds a new run, so a paused match can be compared with an unpaused one. The report
  // is returned by value, as the run that made it ends with this call.
  RunReport Play(const std::vector<std::string>& presses) const {
    HeadlessRunOptions options = Options(song);
    for (const auto& text : presses) options.presses.push_back(Press(text));
    HeadlessRun run(options);
    std::string error;
    EXPECT_TRUE(run.Load(&error)) << error;
    run.Play();
    return run.report();
  }

  // A press and release on the named control, with the run's other input held as it was.
  static void PressControl(HeadlessRun& run, const std::string& control) {
    const auto point = engine::FindControlPoint(run.scene(), control);
    // A missing control ends this helper only; the test that called it goes on, with the failure
    // recorded.
    ASSERT_TRUE(point) << "no control '" << control << "' to press";
    engine::InputFrame in = run.engine().input().HeldState();
    in.pointerX = point->x;
    in.pointerY = point->y;
    // A click takes two frames at the same point: the first carries pressed and down, the second
    // only the release.
    in.pointerPressed = in.pointerDown = true;
    run.Step(in, 1.0 / 60.0);
    in.pointerDown = in.pointerPressed = false;
    in.pointerUp = true;
    run.Step(in, 1.0 / 60.0);
  }

  // Takes two frames, the key down in one and nothing held in the next, so that the same key sent
  // again counts as a new press. The second frame clears the whole key set, not just this key.
  static void StepWithKey(HeadlessRun& run, engine::Key key) {
    engine::InputFrame in = run.engine().input().HeldState();
    in.keysHeld.Set(key);
    in.keysDown.Set(key);
    run.Step(in, 1.0 / 60.0);
    in.keysHeld.Clear();
    in.keysDown.Clear();
    run.Step(in, 1.0 / 60.0);
  }

  // False for an object that is not in the scene as well as for a hidden one.
  static bool Showing(HeadlessRun& run, const std::string& name) {
    const engine::GameObject* object = run.scene().FindObject(name);
    return object && object->activeInHierarchy();
  }

  fs::path song;
};

TEST_F(PauseTest, ResumeRunsTheSameRallyOnFromWhereTheSongStoppedAfterARealTimeCountdown) {
  const RunReport straight = Play({});
  ASSERT_EQ(straight.endReason, RunReport::EndReason::completed);
  ASSERT_TRUE(straight.pauses.empty());
  // Each of the pause keys, and each of the ways back: the pause card shows 2 s, then the 3-2-1.
  const struct {
    const char* pause;
    const char* resume;
  } cases[] = {{"Escape", "Escape"}, {"P", "Space"}, {"Space", "P"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pause) + " then " + c.resume);
    // The resume is timed from the pause card, not by the song: the song stands still near 4.5 s,
    // so a press set for a later song time would not come due.
    const RunReport paused = Play({std::string(c.pause) + "@4.5", std::string(c.resume) + "@screen:pause+2"});
    ASSERT_EQ(paused.pauses.size(), 1u);
    EXPECT_NEAR(paused.pauses[0].at, 4.5, 0.05);
    ASSERT_TRUE(paused.pauses[0].resumedAt);
    // Both ends of a pause are song positions, so they agree however long it lasted; its real
    // length shows only in the simulated seconds compared below.
    EXPECT_NEAR(*paused.pauses[0].resumedAt, paused.pauses[0].at, 1e-6);
    const auto json = paused.ToJson()["pauses"];
    EXPECT_EQ(json, nlohmann::ordered_json::array(
                        {{{"at", paused.pauses[0].at}, {"resumedAt", *paused.pauses[0].resumedAt}}}));
    // The song stood still for the card's 2 s and the countdown's 3 s.
    EXPECT_NEAR(paused.simulatedSeconds - straight.simulatedSeconds, 2.0 + PauseMenu::kCountdownSeconds, 0.1);
    // The same flights, aimed at the same onsets and landing as they did without the pause.
    EXPECT_TRUE(paused.failures.empty());
    EXPECT_EQ(paused.endReason, RunReport::EndReason::completed);
    EXPECT_EQ(paused.stars, straight.stars);
    // The loop indexes both lists by the same number, so a difference in length has to stop the
    // test here.
    ASSERT_EQ(paused.flights.size(), straight.flights.size());
    for (std::size_t i = 0; i < paused.flights.size(); ++i) {
      EXPECT_NEAR(paused.flights[i].aimedAudioTime(), straight.flights[i].aimedAudioTime(), 1e-4) << "flight " << i;
      // A flight may end without arriving, so the two runs are compared on whether there was an
      // arrival.
      ASSERT_EQ(paused.flights[i].arrivalAudioTime.has_value(), straight.flights[i].arrivalAudioTime.has_value());
    }
  }
}

TEST_F(PauseTest, TheSongAndTheRallyStandStillOnTheCardAndDuringTheCountdown) {
  HeadlessRun run(Options(song));
  std::string error;
  ASSERT_TRUE(run.Load(&error)) << error;
  // Also ends when Step() returns false, so a run that stops early cannot hang the test.
  while (run.SongPosition() < 3.0 && run.Step()) {
  }
  StepWithKey(run, engine::Key::Escape);
  auto* pause = run.scene().FindOne<PauseMenu>();
  ASSERT_TRUE(pause && pause->IsPaused());
  EXPECT_TRUE(Showing(run, "pause"));
  const double stoppedAt = run.SongPosition(), gameTime = run.engine().time().time();
  for (int i = 0; i < 120; ++i) run.Step();
  // Compared exactly, with no tolerance: not even one of the 120 steps may move the song or the
  // game clock.
  EXPECT_EQ(run.SongPosition(), stoppedAt);
  EXPECT_EQ(run.engine().time().time(), gameTime);
  PressControl(run, "Resume");
  EXPECT_FALSE(Showing(run, "pause"));
  EXPECT_TRUE(Showing(run, "resumeCountdown"));
  // 3, 2, 1 a real second each; the song is still where it stopped just before the end.
  for (int i = 0; i < 60 * PauseMenu::kCountdownSeconds - 5; ++i) run.Step();
  EXPECT_TRUE(pause->IsCountingDown());
  EXPECT_EQ(run.SongPosition(), stoppedAt);
  for (int i = 0; i < 10; ++i) run.Step();
  EXPECT_FALSE(pause->IsPaused());
  EXPECT_GT(run.SongPosition(), stoppedAt);
  EXPECT_GT(run.engine().time().time(), gameTime);
}

TEST_F(PauseTest, RestartReplaysTheSongAndSongsGoesToTheSongList) {
  for (const bool restart : {true, false}) {
    SCOPED_TRACE(restart ? "RESTART" : "SONGS");
    HeadlessRun run(Options(song));
    std::string error;
    ASSERT_TRUE(run.Load(&error)) << error;
    while (run.SongPosition() < 4.0 && run.Step()) {
    }
    StepWithKey(run, engine::Key::P);
    PressControl(run, restart ? "Restart" : "Songs");
    // Sixty steps leave time for the change of scene before the outcome is read.
    for (int i = 0; i < 60; ++i) run.Step();
    if (restart) {
      ASSERT_TRUE(GlobalInfos::currentSongData);
      EXPECT_EQ(GlobalInfos::currentSongData->title, "Pause Clicks");
      // The pause came at about 4 s, so a position below 1 s can only belong to a new start of the
      // song.
      EXPECT_LT(run.SongPosition(), 1.0);  // from its beginning again
      EXPECT_FALSE(Showing(run, "songList"));
    } else {
      EXPECT_FALSE(GlobalInfos::currentSongData);
      EXPECT_TRUE(Showing(run, "songList"));
    }
    ASSERT_EQ(run.report().pauses.size(), 1u);
    // The match was left from the card, so its pause stays in the report without a resume time.
    EXPECT_FALSE(run.report().pauses[0].resumedAt);
    EXPECT_TRUE(run.report().failures.empty());
  }
}

TEST_F(PauseTest, NoPauseOnAContinueOfferAndNoneBeforeTheSongStarts) {
  HeadlessRun run(Options(song));
  std::string error;
  ASSERT_TRUE(run.Load(&error)) << error;
  // The song's scene is up but its music has not started: nothing to pause yet.
  StepWithKey(run, engine::Key::Escape);
  EXPECT_FALSE(run.scene().FindOne<PauseMenu>()->IsPaused());
  while (run.SongPosition() < 3.0 && run.Step()) {
  }
  StepWithKey(run, engine::Key::H);  // the developer's miss
  // Gives the offer a few frames to appear after the miss.
  for (int i = 0; i < 10; ++i) run.Step();
  ASSERT_TRUE(Showing(run, "continue"));
  // Looks the text up anew at each call. It has to read as a whole number, since std::stoi turns
  // it into one below.
  auto countdown = [&run] { return run.scene().FindObject("countdownText")->GetComponent<engine::UIText>()->text(); };
  const std::string before = countdown();
  for (const engine::Key key : {engine::Key::Escape, engine::Key::P, engine::Key::Space}) StepWithKey(run, key);
  EXPECT_FALSE(run.scene().FindOne<PauseMenu>()->IsPaused());
  EXPECT_FALSE(Showing(run, "pause"));
  // The offer's countdown runs on.
  for (int i = 0; i < 60 * 2; ++i) run.Step();
  EXPECT_FALSE(run.stopped());
  // Two seconds have passed since the keys, so a count that had been held by a pause would still
  // show its old number.
  EXPECT_LT(std::stoi(countdown()), std::stoi(before));
  EXPECT_TRUE(run.report().pauses.empty());
}

TEST_F(PauseTest, BackOnTheSongListAsksToQuitAndBackOnTheSettingsPanelClosesIt) {
  {
    // With no song given the run starts at the splash and reaches the song list by itself; the
    // press comes one second after the list appears. The block ends this run before the session
    // below is loaded.
    HeadlessRunOptions options = Options("");
    options.player.autoplay = false;
    options.presses = {Press("Escape@screen:songList+1")};
    HeadlessRun run(options);
    std::string error;
    ASSERT_TRUE(run.Load(&error)) << error;
    run.Play();
    EXPECT_EQ(run.report().screens, (std::vector<std::string>{"splash", "loading", "songList", "quit"}));
  }
  SessionOptions options;
  options.assetsDir = Options("").assetsDir;
  options.dataDir = dir / "data";
  GameSession session(options);
  std::string error;
  ASSERT_TRUE(session.Load(&error)) << error;
  testsupport::ShowSongList(session);
  // Does the work of Showing for a GameSession, as the fixture's helper takes only a HeadlessRun.
  auto showing = [&session](const std::string& name) {
    const engine::GameObject* object = session.scene().FindObject(name);
    return object && object->activeInHierarchy();
  };
  testsupport::PressKey(session, engine::Key::Escape);
  ASSERT_TRUE(showing("quit"));
  testsupport::PressKey(session, engine::Key::Escape);  // back: NO
  EXPECT_FALSE(showing("quit"));
  EXPECT_TRUE(showing("songList"));

  testsupport::PressControl(session, "Settings");
  ASSERT_TRUE(showing("settingsPanel"));
  testsupport::PressKey(session, engine::Key::Escape);  // back: closes the panel, and asks nothing
  EXPECT_FALSE(showing("settingsPanel"));
  EXPECT_FALSE(showing("quit"));

  testsupport::PressKey(session, engine::Key::Escape);
  ASSERT_TRUE(showing("quit"));
  testsupport::PressControl(session, "QuitNo");
  EXPECT_FALSE(showing("quit"));
  // Closing the question by NO must leave no request behind; only then does the YES below prove
  // that it makes one.
  EXPECT_FALSE(session.application().quitRequested());
  testsupport::PressKey(session, engine::Key::Escape);
  testsupport::PressControl(session, "QuitYes");
  EXPECT_TRUE(session.application().quitRequested());
}

TEST(ScriptedPressesTest, ReadsKeysAtSongTimesAndAfterScreensAndRefusesTheRest) {
  const struct {
    const char* text;
    engine::Key key;
    double seconds;
    // Empty when the seconds are a song time; otherwise they count from the moment this screen
    // appears. "F12@screen:pause" has no "+", which reads as 0 s after it.
    const char* screen;
  } good[] = {
      {"Escape@10", engine::Key::Escape, 10.0, ""},
      {"p@2.5", engine::Key::P, 2.5, ""},
      {"space@0", engine::Key::Space, 0.0, ""},
      {"Enter@screen:songList+1.5", engine::Key::Enter, 1.5, "songList"},
      {"F12@screen:pause", engine::Key::F12, 0.0, "pause"},
      {"PadStart@3", engine::Key::PadStart, 3.0, ""},
  };
  for (const auto& c : good) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto press = ScriptedPresses::Parse(c.text, &error);
    ASSERT_TRUE(press) << error;
    EXPECT_EQ(press->key, c.key);
    // Exact equality holds because each of these times, such as 2.5, has an exact binary value.
    EXPECT_EQ(press->seconds, c.seconds);
    EXPECT_EQ(press->screen, c.screen);
  }
  // In turn: no time, an unknown key, a negative time, a word for a time, an unknown screen, a
  // word for the delay, a function key that is not accepted, and no key.
  for (const char* bad : {"Escape", "Hyper@3", "Escape@-1", "Escape@ten", "Escape@screen:nowhere+1",
                          "Escape@screen:pause+x", "F13@1", "@3"}) {
    std::string error;
    EXPECT_FALSE(ScriptedPresses::Parse(bad, &error)) << bad;
    // The error has to quote the refused text whole, so the player can tell which press was wrong.
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace integration
