// What a player sees of the match flow: the song asked for (by title or by its place in the list)
// is the song that starts, and a continue after a failure really lets the song go on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"
#include "match/EndGameData.h"
#include "match/EventsProvider.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

using Halvex::GameStateManager;

class ChosenSongTest : public MatchSceneTest {
 protected:
  // A 12 s song with an onset every half second from 2 s, played behind the holding overlay
  // from the first touch until `onsets` are passed.
  void PlayUntilOnset(int onsets) {
    std::vector<float> times;
    for (int i = 0; i < 16; ++i) times.push_back(2.0f + 0.5f * static_cast<float>(i));
    tutorialHoldsGame = true;
    LoadMatch();
    StartSong(MakeSong("Rally", times, 12.0));
    RunFrames(1);
    tutorial().Touch();
    RunUntil([&] { return rhythm().GetCurrentBeat() >= static_cast<float>(onsets); });
  }
};

TEST_F(ChosenSongTest, TheSongAskedForIsTheSongThatStarts) {
  struct Case {
    const char* what;
    std::function<void(GameStateManager&)> start;
    int expected;  // position in the song list
  };
  const Case cases[] = {
      {"by title", [](auto& g) { g.GameStartBySongTitle("Third"); }, 3},
      {"by a title two songs share: the later one", [](auto& g) { g.GameStartBySongTitle("Second"); }, 2},
      {"by a title no song has: the first song", [](auto& g) { g.GameStartBySongTitle("Nope"); }, 0},
      {"by position", [](auto& g) { g.GameStartBySongId(1); }, 1},
      {"by the last position", [](auto& g) { g.GameStartBySongId(3); }, 3},
  };
  for (const char* title : {"First", "Second", "Second", "Third"}) songList.push_back(MakeSong(title, {1.0f}, 2.0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadMatch();
    engine::LogCapture log;
    c.start(gsm());
    RunFrames(10);
    EXPECT_EQ(music().songData, songList[static_cast<std::size_t>(c.expected)]);
    EXPECT_EQ(music().delayedAudioSource->Clip(), songList[static_cast<std::size_t>(c.expected)]->audioClip);
    EXPECT_TRUE(rhythm().CheckIfBeatsReady());
  }
}

// A continue clears both the failure and any finish, so the overlay lets the next touch play on.
// The failure's listeners (the continue offer) run before the player is marked as failed.
TEST_F(ChosenSongTest, AContinueAfterAFailureLetsTheSongGoOn) {
  PlayUntilOnset(4);
  bool dieWhenAnnounced = true;
  HubListener<const EndGameData&> ends(EventsProvider::onGameEnd);
  EventsProvider::onGameEnd.Subscribe(this, 0, [&](const EndGameData&) { dieWhenAnnounced = GameStateManager::die; });
  gsm().GameDie();
  EventsProvider::onGameEnd.Unsubscribe(this, 0);
  ASSERT_EQ(ends.heard.size(), 1u);
  EXPECT_FALSE(dieWhenAnnounced) << "the failure is announced first, then the player is held";
  EXPECT_TRUE(GameStateManager::die);

  GameStateManager::finish = true;  // a finish that came due while the offer was up
  gsm().GameResume();
  EXPECT_FALSE(GameStateManager::die);
  EXPECT_FALSE(GameStateManager::finish);
  const float before = rhythm().GetCurrentBeat();
  tutorial().Touch();
  RunFrames(2 * 64);
  EXPECT_GT(rhythm().GetCurrentBeat(), before) << "the rally goes on after the touch";
}

}  // namespace
}  // namespace testing_match
