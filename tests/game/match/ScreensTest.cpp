// The menus of the match scene as the game builds them, through the real engine loop: the panel
// sets of the menu operations, the continue offer's countdown in real time, the result screen's
// stars, header and stored record, and the song list's unlock and record paths. Controls are
// pressed through the pointer, found by name as the headless runner finds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UIText.h"
#include "match/CountDown.h"
#include "match/EventsProvider.h"
#include "match/MenuController.h"
#include "match/NoThanks.h"
#include "music/GameConfig.h"
#include "progress/CustomUserData.h"
#include "progress/NextSongsSetup.h"
#include "progress/SongPanel.h"
#include "progress/StarsController.h"
#include "scene/builders/MenusBuilder.h"
#include "services/Ads.h"
#include "services/GlobalInfos.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

// An ad service that is always ready and keeps the reward until the test grants it.
class RecordingAds : public Ads {
 public:
  // Nothing is granted here. A second request before the grant replaces the action that was
  // waiting.
  void ShowRewardedAdIfAble(std::function<void()> rewardedAction) override {
    ++shows;
    pending = std::move(rewardedAction);
  }
  bool CheckIfRewardedReady() override { return true; }
  void Grant() {
    // The action is taken out and the slot emptied before the call, so a reward that asks for
    // another ad keeps its new action. Granting twice runs a reward once.
    auto reward = std::move(pending);
    pending = nullptr;
    if (reward) reward();
  }
  int shows = 0;
  std::function<void()> pending;
};

// A song whose first `passed` onsets come early and the rest long after, so the walk stands at
// passed / total once the early ones are gone.
Halvex::SongDataRef ProgressSong(const std::string& title, int passed, int total) {
  std::vector<float> onsets;
  for (int i = 0; i < total; ++i) onsets.push_back(i < passed ? 0.3f + 0.05f * static_cast<float>(i) : 90.0f + i);
  return MakeSong(title, onsets, 91.0 + total);  // audio that lasts past the last onset
}

class ScreensTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    MatchSceneTest::SetUp();
    moreObjects = [this](engine::Scene& s) {
      MenusBuilder::Build(s, *s.FindObject("managers"));
      s.injector().BindInstance<GameConfig>(&config);
      if (withAds) s.injector().BindInstance<Ads>(&ads);
    };
  }
  MenuController& menu() const { return *engine.scene()->FindOne<MenuController>(); }
  engine::GameObject& Object(const std::string& name) const {
    engine::GameObject* object = engine.scene()->FindObject(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }
  bool Shown(const std::string& name) const {
    const engine::GameObject* object = engine.scene()->FindObject(name);
    return object && object->activeInHierarchy();
  }
  std::array<engine::GameObject*, 5> PanelObjects() const {
    const MenuController& m = menu();
    return {m.bg, m.songLiist, m.continuePanel, m.endGamePanel, m.loading};
  }
  // bg, song list, continue, result, loading.
  std::array<bool, 5> Panels() const {
    std::array<bool, 5> shown{};
    for (std::size_t i = 0; i < 5; ++i) shown[i] = PanelObjects()[i]->activeInHierarchy();
    return shown;
  }
  void SetPanels(const std::array<bool, 5>& on) {
    for (std::size_t i = 0; i < 5; ++i) PanelObjects()[i]->SetActive(on[i]);
  }
  // A press and a release on the control named `name`, where it shows.
  void PressControl(const std::string& name) {
    const auto point = engine::FindControlPoint(*engine.scene(), name);
    ASSERT_TRUE(point) << "no control '" << name << "' to press";
    engine::InputFrame in = engine.input().HeldState();
    in.pointerX = point->x;
    in.pointerY = point->y;
    in.pointerPressed = in.pointerDown = true;
    engine.Frame(frameSeconds, in);
    in = engine.input().HeldState();
    in.pointerPressed = false;
    in.pointerUp = true;
    engine.Frame(frameSeconds, in);
  }
  std::string Record(const std::string& title) const {
    return store->HasKey(title) ? store->GetString(title) : "(none)";
  }
  std::string Text(const std::string& name) const { return Object(name).GetComponent<engine::UIText>()->text(); }
  // The icons lit on the song list's panel of `title` (none found: -1).
  int ListStars(const std::string& title) const {
    for (const SongPanel* panel : engine.scene()->FindAll<SongPanel>()) {
      if (!panel->gameObject().activeInHierarchy() || !panel->GetSongData()) continue;
      if (panel->GetSongData()->title != title || !Shown("songList")) continue;
      int lit = 0;
      for (const engine::GameObject* star : panel->starsController->activableStars) lit += star->activeSelf() ? 1 : 0;
      return lit;
    }
    return -1;
  }
  int LitStars(const std::string& row) const {
    int lit = 0;
    for (int i = 1; i <= 3; ++i) lit += Shown(row + "Star" + std::to_string(i)) ? 1 : 0;
    return lit;
  }

  GameConfig config;
  RecordingAds ads;
  bool withAds = true;
};

TEST_F(ScreensTest, EveryMenuOperationSetsItsPanels) {
  config.songsList = {MakeSong("A", {1.0f}, 2.0)};
  LoadMatch();
  RunFrames(4);  // past the menu's start
  using Set = std::array<bool, 5>;
  constexpr Set kAllOn{true, true, true, true, true}, kAllOff{false, false, false, false, false};
  struct Case {
    const char* operation;
    Set before;
    std::function<void()> run;
    Set after;
  };
  const Case cases[] = {
      {"ShowMainMenu", kAllOn, [&] { menu().ShowMainMenu(); }, {true, true, false, false, false}},
      {"HideAll", kAllOn, [&] { menu().HideAll(); }, kAllOff},
      {"a song starts",
       kAllOn,
       [&] { EventsProvider::onSongStarted.Raise(nullptr); },
       {false, false, true, true, true}},
      {"loading", kAllOff, [&] { EventsProvider::onLoading.Raise(); }, {false, false, false, false, true}},
      {"a failure",
       kAllOff,
       [&] {
         EventsProvider::onGameEnd.Raise({EndReason::failed, 0.5f});
       },
       {false, false, true, false, false}},
      {"a completed song",
       kAllOff,
       [&] {
         EventsProvider::onGameEnd.Raise({EndReason::completed, 0.5f});
       },
       {false, false, false, true, false}},
      {"no thanks",
       {false, false, true, false, false},
       [&] { EventsProvider::onNoThanksClicked.Raise(); },
       {false, false, true, true, false}},
      {"continue", {false, false, true, false, false}, [&] { EventsProvider::onGameContinueClicked.Raise(); }, kAllOff},
  };
  for (const Case& c : cases) {
    SetPanels(c.before);
    c.run();
    EXPECT_EQ(Panels(), c.after) << c.operation;
  }
}

TEST_F(ScreensTest, TheFirstLaunchShowsTheSongListAfterTheStartDelayEvenWithTimeStopped) {
  config.songsList = {MakeSong("A", {1.0f}, 2.0)};
  LoadMatch();
  // With game time stopped, the start delay can run out in real time alone.
  engine.time().SetTimeScale(0.0);
  EXPECT_EQ(Panels(), (std::array<bool, 5>{false, false, false, false, true}));
  RunFrames(3);  // 0.047 s of real time
  EXPECT_EQ(Panels(), (std::array<bool, 5>{true, true, false, false, false}));
}

TEST_F(ScreensTest, AReloadWithACurrentSongStartsItWithNoMenuShown) {
  const auto song = MakeSong("A", {1.0f, 1.5f}, 3.0);
  config.songsList = {song};
  GlobalInfos::currentSongData = song;
  // Listening begins before the load because the menu starts the song by itself in the first
  // frames.
  HubListener<Halvex::SongDataRef> started(EventsProvider::onSongStarted);
  LoadMatch();
  RunFrames(3);
  // Unlike a first launch, which ends with the background and the list, this leaves even the
  // loading panel closed.
  EXPECT_EQ(Panels(), (std::array<bool, 5>{false, false, false, false, false}));
  ASSERT_EQ(started.heard.size(), 1u);
  EXPECT_EQ(std::get<0>(started.heard[0]), song);
}

TEST_F(ScreensTest, TheCountdownRunsInRealTimeAndTheWayOutShowsWithItsLastNumber) {
  struct Case {
    int from, to;
    std::vector<std::string> shown;  // the text at 0 s, 1 s, 2 s, ... of real time
    int buttonAtSecond;              // -1: never
  };
  // From 5 to 0 the zero is reached at second 5 and then stays, and the button comes with it. From
  // 3 to 3 there is nothing to count, and the button does not come at all.
  const Case cases[] = {{5, 0, {"5", "4", "3", "2", "1", "0", "0"}, 5}, {3, 3, {"3", "3", "3"}, -1}};
  for (const Case& c : cases) {
    config.songsList = {MakeSong("A", {1.0f}, 2.0)};
    LoadMatch();
    auto& count = *Object("countdown").GetComponent<CountDown>();
    // The limits are changed while the offer is still closed, before the counter starts with them.
    count.initialValue = c.from;
    count.minimalValue = c.to;
    RunFrames(4);  // past the menu's start
    engine.time().SetTimeScale(0.0);  // the failed match holds game time
    EventsProvider::onGameEnd.Raise({EndReason::failed, 0.2f});
    RunFrames(1);  // the counter starts with the panel's first frame
    std::vector<std::string> shown;
    int buttonAt = -1;
    for (std::size_t second = 0; second < c.shown.size(); ++second) {
      // The text is read before the second is run, so entry n is what the player sees after n
      // seconds. The loop goes on past the last number to show that it holds.
      shown.push_back(Text("countdownText"));
      // Keeps the first second at which the button shows; later ones do not overwrite it.
      if (buttonAt < 0 && Shown("NoThanks")) buttonAt = static_cast<int>(second);
      RunFrames(64);
    }
    EXPECT_EQ(shown, c.shown) << c.from << " to " << c.to;
    EXPECT_EQ(buttonAt, c.buttonAtSecond) << c.from << " to " << c.to;
  }
}

TEST_F(ScreensTest, NoThanksOpensTheResultWhileTheOfferStaysBehindIt) {
  config.songsList = {MakeSong("A", {1.0f}, 2.0)};
  LoadMatch();
  RunFrames(4);
  EventsProvider::onGameEnd.Raise({EndReason::failed, 0.2f});
  // Five seconds bring the countdown to zero and the button with it; the two extra frames cover
  // the panel's first frame.
  RunFrames(64 * 5 + 2);
  engine::LogCapture log;
  PressControl("NoThanks");
  EXPECT_TRUE(Shown("result"));
  EXPECT_TRUE(Shown("continue"));
  EXPECT_NE(std::find(log.Lines().begin(), log.Lines().end(), "noThanksClicked"), log.Lines().end());
}

TEST_F(ScreensTest, TheResultScreenShowsAndStoresTheStarsOfTheProgressReached) {
  struct Case {
    int passed, total;
    bool declined;  // through no-thanks, whose end record says 0 %
    const char* header;
    int stars;
  };
  const Case cases[] = {
      {19, 20, false, "GOOD JOB!", 3},
      {9, 10, false, "TRY AGAIN", 2},
      {3, 10, false, "TRY AGAIN", 0},
      {5, 10, true, "TRY AGAIN", 1},
  };
  for (const Case& c : cases) {
    // A title of its own for each case keeps the stored records apart, since the store is keyed by
    // title.
    const std::string title = "Song " + std::to_string(c.passed) + "/" + std::to_string(c.total);
    const auto song = ProgressSong(title, c.passed, c.total);
    config.songsList = {song};
    // As the current song it starts by itself after the load, and it is the one whose stars get
    // stored.
    GlobalInfos::currentSongData = song;
    LoadMatch();
    const float progress = static_cast<float>(c.passed) / static_cast<float>(c.total);
    RunUntil([&] { return rhythm().GetProgress() >= progress; });
    RunFrames(8);
    // The extra frames and the exact comparison make sure that the walk has come to rest, with no
    // further onset counted.
    ASSERT_FLOAT_EQ(rhythm().GetProgress(), progress) << title;
    // Declining at 5 of 10 still gives one star although its end record says 0 %, so the stars
    // come from the walk's progress and not from the record.
    if (c.declined)
      EventsProvider::onNoThanksClicked.Raise();
    else
      gsm().GameFinish();
    EXPECT_TRUE(Shown("result")) << title;
    EXPECT_EQ(Text("resultHeader"), c.header) << title;
    EXPECT_EQ(LitStars("resultStars"), c.stars) << title;
    // The whole text is compared, so it has to be a single entry, such as title:Song
    // 19/20,stars:3; and a result of no stars is stored as well.
    EXPECT_EQ(Record(title), "title:" + title + ",stars:" + std::to_string(c.stars) + ";") << title;
  }
}

TEST_F(ScreensTest, ASongKeepsItsBestStarsAndTheResultSaysWhenARunBeatsThem) {
  struct Case {
    const char* what;
    std::string storedBefore;
    int passed;  // of 20
    int runStars;
    const char* best;
    int listStars;
  };
  const Case cases[] = {
      {"a first run", "", 13, 2, "NEW BEST!", 2},
      {"a better run", "title:T,stars:1;", 19, 3, "NEW BEST!", 3},
      {"a worse run leaves the best shown", "title:T,stars:2;", 10, 1, "BEST: 2 STARS", 2},
      {"the best is not the latest", "title:T,stars:3;title:T,stars:0;", 13, 2, "BEST: 3 STARS", 3},
      {"an equal run is no new best", "title:T,stars:1;", 8, 1, "BEST: 1 STAR", 1},
      {"nothing yet to show", "title:T,stars:0;", 2, 0, "", 0},
  };
  for (const Case& c : cases) {
    const auto song = ProgressSong("T", c.passed, 20);
    config.songsList = {song};
    if (c.storedBefore.empty())
      store->DeleteKey("T");
    else
      store->SetString("T", c.storedBefore);
    GlobalInfos::currentSongData = song;
    LoadMatch();
    RunUntil([&] { return rhythm().GetProgress() >= static_cast<float>(c.passed) / 20.0f; });
    gsm().GameFinish();
    EXPECT_EQ(LitStars("resultStars"), c.runStars) << c.what;
    EXPECT_EQ(Text("resultBest"), c.best) << c.what;
    // The store only ever gains the run's record; the newest record is still the one read back.
    EXPECT_EQ(Record("T"), c.storedBefore + "title:T,stars:" + std::to_string(c.runStars) + ";") << c.what;
    EXPECT_EQ(CustomUserData::GetSavedSongPrefs("T").stars, c.runStars) << c.what;
    // HOME leaves the song: the list shows again, not the song restarted.
    PressControl("Home");
    RunFrames(8);
    EXPECT_EQ(GlobalInfos::currentSongData, nullptr) << c.what;
    EXPECT_EQ(ListStars("T"), c.listStars) << c.what;
  }
}

TEST_F(ScreensTest, EverySongOfTheConfigurationIsSuggestedTheLastOneToo) {
  config.songsList = {MakeSong("A", {1.0f}, 2.0), MakeSong("B", {1.0f}, 2.0), MakeSong("C", {1.0f}, 2.0)};
  LoadMatch();
  RunFrames(4);
  auto* suggestions = engine.scene()->FindOne<NextSongsSetup>();
  ASSERT_NE(suggestions, nullptr);
  std::set<std::string> suggested;
  for (int draw = 0; draw < 60; ++draw) suggested.insert(suggestions->GetRandomSongData()->title);
  EXPECT_EQ(suggested, (std::set<std::string>{"A", "B", "C"}));
}

TEST_F(ScreensTest, WithNoCurrentSongTheResultScreenWarnsAndStoresNothing) {
  const auto song = ProgressSong("Unlisted", 5, 10);
  config.songsList = {MakeSong("Listed", {1.0f}, 2.0)};
  LoadMatch();
  StartSong(song);  // started in place, as the start button does: not the current song
  RunUntil([&] { return rhythm().GetProgress() >= 0.5f; });
  engine::LogCapture log;
  gsm().GameFinish();
  // The stars are still worked out and lit from the progress of 0.5; just the storing is skipped.
  EXPECT_EQ(LitStars("resultStars"), 1);
  EXPECT_EQ(Record("Unlisted"), "(none)");
  EXPECT_NE(std::find(log.Lines().begin(), log.Lines().end(), "RESULT: no current song, the 1 stars are not stored"),
            log.Lines().end());
}

// Audio that ended before the onsets did (cut off, or a file that decoded to silence) was no
// song: the stars of a run over it are shown but never stored.
TEST_F(ScreensTest, TheStarsOfARunOverAudioThatEndedBeforeItsOnsetsAreNotStored) {
  std::vector<float> onsets;
  for (int i = 0; i < 10; ++i) onsets.push_back(0.3f + 0.05f * static_cast<float>(i));
  onsets.push_back(20.0f);
  const auto song = MakeSong("Cut Short", onsets, 3.0);
  config.songsList = {song};
  GlobalInfos::currentSongData = song;
  LoadMatch();
  RunUntil([&] { return rhythm().GetProgress() >= 0.9f; });
  engine::LogCapture log;
  gsm().GameFinish();
  EXPECT_EQ(LitStars("resultStars"), 3);
  EXPECT_EQ(Record("Cut Short"), "(none)");
  EXPECT_NE(std::find(log.Lines().begin(), log.Lines().end(),
                      "RESULT: the audio of 'Cut Short' ends at 3 s, before its onsets do (the last at 20 s): the 3 "
                      "stars are not stored"),
            log.Lines().end());
}

TEST_F(ScreensTest, TheListShowsUnlockedSongsToPlayAndLockedOnesToUnlockAndRefreshesTheirRecords) {
  // Copied into a new object so that the lock can be changed on it; the list and the checks share
  // this one object.
  auto locked = std::make_shared<Halvex::SongData>(*MakeSong("B", {1.0f}, 2.0));
  locked->isUnlocked = false;
  config.songsList = {MakeSong("A", {1.0f}, 2.0), locked};
  LoadMatch();
  RunFrames(6);  // the menu's start, then the panels' unlock check
  EXPECT_TRUE(engine::FindControlPoint(*engine.scene(), "Play:A"));
  EXPECT_FALSE(engine::FindControlPoint(*engine.scene(), "Unlock:A"));
  EXPECT_TRUE(engine::FindControlPoint(*engine.scene(), "Unlock:B"));
  EXPECT_FALSE(engine::FindControlPoint(*engine.scene(), "Play:B"));
  // Building the list is enough to store an unlocked song with 0 stars, without it being played;
  // the locked one gets no record.
  EXPECT_EQ(Record("A"), "title:A,stars:0;");
  EXPECT_EQ(Record("B"), "(none)");
  // Every build of the list stores an asset-unlocked song's stars again.
  gsm().GameReset();
  RunFrames(8);
  // Entries are appended, not replaced, so a title's text grows with every build and may hold the
  // same entry twice.
  EXPECT_EQ(Record("A"), "title:A,stars:0;title:A,stars:0;");
}

TEST_F(ScreensTest, ALockedSongIsUnlockedByTheRewardAndStartsAfterTheReload) {
  auto locked = std::make_shared<Halvex::SongData>(*MakeSong("B", {1.0f, 1.5f}, 3.0));
  locked->isUnlocked = false;
  config.songsList = {MakeSong("A", {1.0f}, 2.0), locked};
  LoadMatch();
  RunFrames(6);
  // Counted before the press, so a reload during the press's own two frames would be noticed too.
  const int loads = engine.sceneLoads();
  PressControl("Unlock:B");
  // Asked for an ad: the song is current but still locked, and nothing reloads until the reward.
  EXPECT_EQ(ads.shows, 1);
  EXPECT_EQ(GlobalInfos::currentSongData, locked);
  RunFrames(4);
  EXPECT_EQ(engine.sceneLoads(), loads);
  EXPECT_EQ(Record("B"), "(none)");

  // Attached before the grant, because the song starts in the frames after the reload that the
  // grant brings about.
  HubListener<Halvex::SongDataRef> started(EventsProvider::onSongStarted);
  ads.Grant();
  // The record is written during the grant itself, before the scene reloads.
  EXPECT_EQ(Record("B"), "title:B,stars:0;");
  RunFrames(4);
  EXPECT_EQ(engine.sceneLoads(), loads + 1);
  ASSERT_EQ(started.heard.size(), 1u);
  EXPECT_EQ(std::get<0>(started.heard[0]), locked);
}

TEST_F(ScreensTest, WithoutAnAdServiceTheAdControlPlaysALockedSongWithoutUnlockingIt) {
  // Has to come before the load, where the binding is made or left out.
  withAds = false;
  auto locked = std::make_shared<Halvex::SongData>(*MakeSong("B", {1.0f, 1.5f}, 3.0));
  locked->isUnlocked = false;
  config.songsList = {locked};
  LoadMatch();
  RunFrames(6);
  HubListener<Halvex::SongDataRef> started(EventsProvider::onSongStarted);
  PressControl("Unlock:B");
  RunFrames(4);
  ASSERT_EQ(started.heard.size(), 1u);
  EXPECT_EQ(std::get<0>(started.heard[0]), locked);
  // Unlike the reward, this path writes no record for the song, even though it has started.
  EXPECT_EQ(Record("B"), "(none)");
}

}  // namespace
}  // namespace testing_match
