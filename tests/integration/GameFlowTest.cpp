// The whole game as a player meets it, headless through the real engine loop and the shipped
// ads configuration: the first launch shows the song list, a locked song is unlocked by a
// rewarded ad, a miss opens the continue offer, an ad-backed continue lets the song run to its
// end, the result screen stores the stars, and the next launch finds them in the song list.
// Every step is a press on a control, as the headless runner makes them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/input/InputFrame.h"
#include "engine/platform/ads/AdPresenter.h"
#include "scene/calibration/ClickSongWriter.h"
#include "tests/integration/HeadlessRunFixture.h"

namespace integration {
namespace {

using Screens = std::vector<std::string>;

class GameFlowTest : public HeadlessRunTest {
 protected:
  static inline const std::string kTitle = "Locked Clicks";

  // A short song of the player's own, imported locked: it waits in the list for an unlock.
  void SetUp() override {
    HeadlessRunTest::SetUp();
    ClickSongWriter::Song song;
    song.title = kTitle;
    song.onsets = ClickSongWriter::EvenOnsets(1.5f, 0.5f, 9.0f);
    const fs::path folder = dir / "data" / "songs" / kTitle;
    std::string error;
    ASSERT_TRUE(ClickSongWriter::Write(folder, song, &error)) << error;
    nlohmann::json json = nlohmann::json::parse(std::ifstream(folder / "song.json"));
    json["isUnlocked"] = false;
    std::ofstream(folder / "song.json") << json.dump(2);
  }

  HeadlessRunOptions FlowOptions(const std::string& title) const {
    HeadlessRunOptions options = Options(title);
    options.song = title;  // a title of the list, chosen there
    options.startDirectly = false;
    return options;
  }

  // The song list a new launch with the same data folder shows.
  std::vector<RunReport::CatalogEntry> NextLaunchCatalog() const {
    HeadlessRun run(FlowOptions(""));
    std::string error;
    EXPECT_TRUE(run.Load(&error)) << error;
    run.Play();
    EXPECT_EQ(run.report().screens, (Screens{"splash", "loading", "songList"}));
    return run.report().catalog;
  }

  static const RunReport::CatalogEntry* Entry(const std::vector<RunReport::CatalogEntry>& catalog,
                                              const std::string& title) {
    for (const auto& entry : catalog)
      if (entry.title == title) return &entry;
    ADD_FAILURE() << "'" << title << "' is not in the song list";
    return nullptr;
  }
};

TEST_F(GameFlowTest, FromTheFirstLaunchThroughAnUnlockAContinueAndTheResultToTheNextLaunch) {
  HeadlessRunOptions options = FlowOptions(kTitle);
  options.continueOnFailure = true;
  HeadlessRun run(options);
  std::string error;
  ASSERT_TRUE(run.Load(&error)) << error;
  // Into the song, a few balls in, then a miss (the developer's fail key).
  while (run.SongPosition() < 3.0 && run.Step()) {
  }
  ASSERT_FALSE(run.stopped()) << "the song should have started";
  engine::InputFrame fail = run.engine().input().frame().WithoutEdges();
  fail.keysDown.Set(engine::Key::H);
  run.Step(fail, options.frameSeconds);
  run.Play();

  const RunReport& report = run.report();
  EXPECT_EQ(report.screens, (Screens{"splash", "loading", "songList", "ad", "loading", "continue", "ad", "result"}));
  const auto* first = Entry(report.catalog, kTitle);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->unlocked);
  EXPECT_EQ(report.song, kTitle);
  EXPECT_EQ(report.endReason, RunReport::EndReason::completed);
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_GT(report.progress, 0.9f) << "after the continue the autoplayer plays the song to its end";
  EXPECT_EQ(report.stars, 3);
  ASSERT_TRUE(report.storedRecord.has_value());
  EXPECT_NE(report.storedRecord->find("title:" + kTitle + ",stars:3;"), std::string::npos) << *report.storedRecord;

  const auto next = NextLaunchCatalog();
  const auto* again = Entry(next, kTitle);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->unlocked);
  EXPECT_EQ(again->stars, 3);

  // A worse run, declined at its first miss, is stored as the newest record; the list shown at
  // the next launch keeps the best.
  HeadlessRunOptions worse = FlowOptions(kTitle);
  worse.player.missRate = 1.0f;
  worse.declineOnFailure = true;
  HeadlessRun worseRun(worse);
  ASSERT_TRUE(worseRun.Load(&error)) << error;
  worseRun.Play();
  EXPECT_LT(worseRun.report().stars, 3);
  const auto afterWorse = NextLaunchCatalog();
  const auto* kept = Entry(afterWorse, kTitle);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->stars, 3);
}

TEST_F(GameFlowTest, AnAdThatIsSkippedOrFailsLeavesTheSongLockedAndTheRunWaitingOnTheList) {
  struct Case {
    engine::AdAnswer answer;
    Screens screens;
  };
  // A skipped ad closes in the frame it opens, so neither shows the card for a frame.
  const Case cases[] = {{engine::AdAnswer::Skip, {"splash", "loading", "songList"}},
                        {engine::AdAnswer::Fail, {"splash", "loading", "songList"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    {
      HeadlessRunOptions options = FlowOptions(kTitle);
      options.adAnswer = c.answer;
      HeadlessRun run(options);
      std::string error;
      ASSERT_TRUE(run.Load(&error)) << error;
      run.Play();
      const RunReport& report = run.report();
      EXPECT_EQ(report.screens, c.screens);
      EXPECT_EQ(report.endReason, RunReport::EndReason::none);
      EXPECT_TRUE(report.flights.empty()) << "no song started";
      EXPECT_LT(report.simulatedSeconds, 2.5 + HeadlessRun::kUnansweredSeconds + 1.0)
          << "the run stops a few seconds after it came to wait on the list";
    }
    const auto next = NextLaunchCatalog();
    const auto* entry = Entry(next, kTitle);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->unlocked);
  }
}

}  // namespace
}  // namespace integration
