/*
 * Plays matches through the engine's frame loop and checks how the game state manager handles a
 * start, a failure, a continue, a finish and a reload. Most tests start the same song, let a touch
 * release the overlay and play to a chosen onset before calling the manager. The outcome is read
 * from three places: the static flags and GlobalInfos, which outlive a scene, the records heard on
 * onGameEnd, and the state of the music and the beat walk. A frame is 1/64 s, so 64 frames make a
 * second.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"
#include "match/EventsProvider.h"
#include "progress/CustomUserData.h"
#include "services/GlobalInfos.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

using Halvex::GameStateManager;
using Screen = GlobalEnumInfos::ScreenType;

class GameStateManagerTest : public MatchSceneTest {
 protected:
  // A 12 s song with an onset every half second from 2 s: 16 onsets.
  static Halvex::SongDataRef RallySong() {
    std::vector<float> onsets;
    // The last onset falls at 2.0 + 0.5 * 15 = 9.5 s, inside the audio. The 16 is also the divisor
    // of the progress fractions checked below.
    for (int i = 0; i < 16; ++i) onsets.push_back(2.0f + 0.5f * static_cast<float>(i));
    return MakeSong("Rally", onsets, 12.0);
  }
  // Starts the song behind the holding overlay, touches, and plays until `onsets` are passed.
  void PlayUntilOnset(int onsets) {
    // With the overlay holding, a start stops game time, so the walk moves only after the touch.
    tutorialHoldsGame = true;
    LoadMatch();
    StartSong(RallySong());
    // The per-frame check starts the game a second time in this frame. A touch before it would be
    // followed by the overlay showing again.
    RunFrames(1);
    tutorial().Touch();
    // The beat counts the onsets passed: 4 means those at 2.0, 2.5, 3.0 and 3.5 s are gone.
    RunUntil([&] { return rhythm().GetCurrentBeat() >= static_cast<float>(onsets); });
  }
  static EndReason ReasonOf(const std::tuple<EndGameData>& heard) { return std::get<0>(heard).reason; }
  static float ProgressOf(const std::tuple<EndGameData>& heard) { return std::get<0>(heard).percentageOfCompletion; }
};

TEST_F(GameStateManagerTest, SceneStartClearsTheFlagsCopiesTheMusicDelayAndRegistersTheHapticHit) {
  GameStateManager::die = true;  // left over from the scene before
  GameStateManager::finish = true;
  // Neither the default 2.3 nor the shipped 0.55, so finding it in the static shows it was copied
  // from the game data.
  gameData.musicDelayAtStart = 1.75f;
  engine.time().SetTimeScale(0.0);
  // Must hold before the load, or the check for 1 below would prove nothing.
  ASSERT_EQ(CustomUserData::TutorialCompleted(), 0);
  LoadMatch();

  EXPECT_FALSE(GameStateManager::die);
  EXPECT_FALSE(GameStateManager::finish);
  EXPECT_FALSE(gsm().alreadyDiedThisGame);
  EXPECT_FLOAT_EQ(GameStateManager::musicDelay, 1.75f);
  EXPECT_EQ(engine.time().timeScale(), 1.0);
  EXPECT_FALSE(loadingCanvas().activeSelf());
  EXPECT_EQ(CustomUserData::TutorialCompleted(), 1) << "written before any touch";
  EXPECT_EQ(GlobalInfos::screenType, Screen::continue_game);

  // The opponent listens to player hits too; the hit pulses once.
  ASSERT_FALSE(ball().onPlayerHit.empty());
  ball().onPlayerHit.Raise();
  EXPECT_EQ(haptics.pulses(), 1);
}

TEST_F(GameStateManagerTest, StartRunsTwiceBehindTheOverlayWithTheMusicHeldAtItsStart) {
  tutorialHoldsGame = true;
  LoadMatch();
  int starts = 0;
  // Registered before the song starts, because the first start is raised while StartSong runs.
  gsm().OnGameStart([&] { ++starts; });
  StartSong(RallySong());

  // The frame of the delayed start: the music manager's start.
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(tutorial().shows, 1);
  EXPECT_FLOAT_EQ(GlobalInfos::musicLength, 12.0f);
  EXPECT_EQ(engine.time().timeScale(), 0.0);
  EXPECT_FALSE(music().delayedAudioSource->IsPlaying()) << "paused again at once by the overlay";
  EXPECT_EQ(music().musicPausedTime, 0.0f);

  RunFrames(1);  // the per-frame check starts once more
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(tutorial().shows, 2);
  // Thirty more frames show that the per-frame check starts the game once, not on every frame.
  RunFrames(30);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(rhythm().GetCurrentBeat(), 0.0f) << "the walk stands still behind the overlay";
}

TEST_F(GameStateManagerTest, FirstFailureOffersAContinue) {
  PlayUntilOnset(4);
  HubListener<const EndGameData&> ends(EventsProvider::onGameEnd);
  engine::LogCapture log;
  // Starting the song has already shown the overlay, so only the difference counts.
  const int shows = tutorial().shows;
  gsm().GameDie();

  ASSERT_EQ(ends.heard.size(), 1u);
  EXPECT_EQ(ReasonOf(ends.heard[0]), EndReason::failed);
  EXPECT_FLOAT_EQ(ProgressOf(ends.heard[0]), 4.0f / 16.0f);
  EXPECT_EQ(log.Count("GAME DEAD"), 1);
  EXPECT_TRUE(GlobalInfos::ableToContinue);
  EXPECT_EQ(GlobalInfos::screenType, Screen::continue_game);
  EXPECT_TRUE(GlobalInfos::wasGameFinished) << "unchanged from launch";
  EXPECT_TRUE(GameStateManager::die);
  EXPECT_FALSE(GameStateManager::finish);
  EXPECT_TRUE(gsm().alreadyDiedThisGame);
  EXPECT_EQ(gsm().LostBall, 3);
  EXPECT_TRUE(loadingCanvas().activeSelf());
  EXPECT_EQ(tutorial().shows, shows + 1);
  EXPECT_EQ(spawner().clears, 1);
  EXPECT_EQ(board().restarts, 1);
  EXPECT_FALSE(music().delayedAudioSource->IsPlaying());
  EXPECT_EQ(music().musicPausedTime, static_cast<float>(audioPosition())) << "remembered for the resume";

  // The walk is paused too, not only held by the time scale.
  engine.time().SetTimeScale(1.0);
  // A second at normal speed would carry a running walk past the onset at 4.0 s, so a beat still
  // at 4 shows the walk itself is paused.
  RunFrames(64);
  EXPECT_EQ(rhythm().GetCurrentBeat(), 4.0f);
}

TEST_F(GameStateManagerTest, ResumeContinuesTheWalkAndTheSecondFailureEndsTheSong) {
  PlayUntilOnset(4);
  HubListener<const EndGameData&> ends(EventsProvider::onGameEnd);
  gsm().GameDie();
  // Kept to compare with the audio position after the touch: the song must go on from where it
  // stopped.
  const float pausedAt = music().musicPausedTime;
  RunFrames(64);  // the continue offer is up; time stands still

  const int shows = tutorial().shows;
  gsm().GameResume();
  EXPECT_FALSE(GameStateManager::die);
  EXPECT_FALSE(loadingCanvas().activeSelf());
  EXPECT_EQ(spawner().resets, 1);
  EXPECT_EQ(tutorial().shows, shows + 1);
  EXPECT_TRUE(gsm().alreadyDiedThisGame);
  tutorial().Touch();
  EXPECT_EQ(audioPosition(), pausedAt);
  // Two more onsets take about one second of song, half of the 128 frames given.
  RunUntil([&] { return rhythm().GetCurrentBeat() >= 6.0f; }, 64 * 2);

  engine::LogCapture log;
  // alreadyDiedThisGame, set by the first failure and kept through the resume, turns this one into
  // an ending with a result screen and no second offer.
  gsm().GameDie();
  ASSERT_EQ(ends.heard.size(), 2u);
  EXPECT_EQ(ReasonOf(ends.heard[1]), EndReason::completed) << "announced like a finished song";
  // 6 / 16 = 0.375: the continue did not set the progress back.
  EXPECT_FLOAT_EQ(ProgressOf(ends.heard[1]), 6.0f / 16.0f);
  EXPECT_EQ(log.Count("GAME DEAD"), 0);
  EXPECT_FALSE(GlobalInfos::ableToContinue);
  EXPECT_EQ(GlobalInfos::screenType, Screen::result_game);
  EXPECT_EQ(GlobalInfos::itemSource, GlobalEnumInfos::ItemSource::ResultSceneSuggestion);
  EXPECT_FALSE(GlobalInfos::wasGameFinished) << "the one thing that tells it from a finished song";
  EXPECT_TRUE(GameStateManager::finish);
  EXPECT_FALSE(gsm().alreadyDiedThisGame);
  EXPECT_TRUE(loadingCanvas().activeSelf());
  EXPECT_FALSE(music().delayedAudioSource->IsPlaying());
}

// The finish comes after `delay` seconds of game time; time paused in between does not count.
class DelayedFinishTest : public GameStateManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(DelayedFinishTest, FinishesAfterSixSecondsOfGameTime) {
  const int pausedFrames = GetParam();
  LoadMatch();
  StartSong(RallySong());
  int finishes = 0;
  gsm().OnGameFinish([&] { ++finishes; });
  HubListener<const EndGameData&> ends(EventsProvider::onGameEnd);

  gsm().GameFinishDelayed(6.0f);
  EXPECT_EQ(finishes, 1) << "raised at once";
  RunFrames(3 * 64);
  gsm().PauseTime();
  RunFrames(pausedFrames);
  gsm().UnpauseTime();
  // 192 + 191 = 383 frames of game time, one short of 6 s. The next frame completes it, whatever
  // the length of the pause.
  RunFrames(3 * 64 - 1);
  EXPECT_TRUE(ends.heard.empty());
  RunFrames(1);
  ASSERT_EQ(ends.heard.size(), 1u);
  EXPECT_EQ(ReasonOf(ends.heard[0]), EndReason::completed);
  EXPECT_TRUE(GameStateManager::finish);
  EXPECT_TRUE(GlobalInfos::wasGameFinished);
  EXPECT_EQ(GlobalInfos::screenType, Screen::result_game);
  EXPECT_EQ(GlobalInfos::itemSource, GlobalEnumInfos::ItemSource::ResultSceneSuggestion);
  EXPECT_TRUE(loadingCanvas().activeSelf());
  EXPECT_FALSE(music().delayedAudioSource->IsPlaying());
  // Longer than the delay itself, so a finish that repeated would be heard again.
  RunFrames(64 * 7);
  EXPECT_EQ(ends.heard.size(), 1u);
}

// 0 pauses and unpauses with no frame between; 192 adds three real seconds that must not bring the
// finish forward.
INSTANTIATE_TEST_SUITE_P(GameStatePausedFrames, DelayedFinishTest, ::testing::Values(0, 3 * 64));

TEST_F(GameStateManagerTest, AMissDuringTheEndingFailsAsUsualAndThePendingFinishStillComes) {
  PlayUntilOnset(2);
  HubListener<const EndGameData&> ends(EventsProvider::onGameEnd);
  gsm().GameFinishDelayed(6.0f);
  // Uses up 2 of the 6 seconds, leaving 4 for after the continue.
  RunFrames(2 * 64);
  gsm().GameDie();
  ASSERT_EQ(ends.heard.size(), 1u);
  EXPECT_EQ(ReasonOf(ends.heard[0]), EndReason::failed);

  // Ten real seconds, well over the 4 left: a delay counted in real time would finish here.
  RunFrames(10 * 64);  // the continue offer: game time stands still
  EXPECT_EQ(ends.heard.size(), 1u);
  gsm().GameResume();
  tutorial().Touch();
  // 128 + 255 = 383 frames of game time, so the finish is due on the very next one.
  RunFrames(4 * 64 - 1);
  EXPECT_EQ(ends.heard.size(), 1u);
  RunFrames(1);
  ASSERT_EQ(ends.heard.size(), 2u);
  EXPECT_EQ(ReasonOf(ends.heard[1]), EndReason::completed);
  EXPECT_TRUE(GlobalInfos::wasGameFinished);
}

TEST_F(GameStateManagerTest, DeveloperKeyHFailsThePlayerEvenInGodMode) {
  gameData.godMode = true;
  PlayUntilOnset(1);
  HubListener<const EndGameData&> ends(EventsProvider::onGameEnd);
  // No end is heard before the key, so the failure below comes from the key press.
  RunFrames(5);
  EXPECT_TRUE(ends.heard.empty());
  PressKey(engine::Key::H);
  ASSERT_EQ(ends.heard.size(), 1u);
  EXPECT_EQ(ReasonOf(ends.heard[0]), EndReason::failed);
  EXPECT_TRUE(GameStateManager::die);
}

TEST_F(GameStateManagerTest, ResetReloadsTheSceneKeepingStaticStateAndTheNewManagerClearsTheFlags) {
  PlayUntilOnset(2);
  // Held here because music() gives the new scene's manager after the reload.
  const Halvex::SongDataRef song = music().songData;
  GlobalInfos::currentSongData = song;
  gsm().GameDie();
  // Changed between the two loads, so the check for 0.5 at the end shows that the new manager
  // copies the delay afresh.
  gameData.musicDelayAtStart = 0.5f;
  HubListener<> loading(EventsProvider::onLoading);
  engine::LogCapture log;
  const int loads = engine.sceneLoads();

  gsm().GameReset();
  EXPECT_EQ(log.Count("GAME RESET"), 1);
  EXPECT_EQ(loading.heard.size(), 1u);
  EXPECT_EQ(engine.sceneLoads(), loads) << "the reload waits for the end of the frame";

  // The reload comes at the end of this frame and the new manager starts in the next, so the old
  // flags can be seen in between.
  RunFrames(1);
  ASSERT_EQ(engine.sceneLoads(), loads + 1);
  EXPECT_TRUE(GameStateManager::die) << "static: survives until the new manager starts";
  EXPECT_EQ(GlobalInfos::currentSongData, song);
  EXPECT_EQ(GlobalInfos::note_midi, 1);
  // A listener left behind by the old scene would make this 2.
  EXPECT_EQ(EventsProvider::onSongDataChanged.Count(), 1u) << "only the new music manager listens";
  EXPECT_FALSE(music().musicStart);

  RunFrames(1);
  EXPECT_FALSE(GameStateManager::die);
  EXPECT_FALSE(GameStateManager::finish);
  EXPECT_FALSE(gsm().alreadyDiedThisGame);
  EXPECT_FLOAT_EQ(GameStateManager::musicDelay, 0.5f);
  EXPECT_EQ(engine.time().timeScale(), 1.0);
  EXPECT_FALSE(loadingCanvas().activeSelf());
  // The song stays current across the reload, but in this scene nothing has started it again.
  EXPECT_FALSE(rhythm().CheckIfBeatsReady());
}

}  // namespace
}  // namespace testing_match
