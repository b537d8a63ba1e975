/*
 * Drives the tutorial gate through whole matches: it holds game time and music behind an overlay
 * until a press, and these tests pin when presses and releases take effect. A song is started
 * behind the gate, frames are run, and the outcome is read from the gate, the overlay, the time
 * scale and the player together. The stored tutorial flag decides whether a release holds the game
 * again, while failing or finishing overrides both. Frames are 1/64 s, so 32 of them make half a
 * second.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioPlayer.h"
#include "engine/platform/PreferenceStore.h"
#include "match/TutorialManager.h"
#include "progress/CustomUserData.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

using Halvex::GameStateManager;

// The real gate in the match scene: every press and release goes through the gate the way the
// touch control delivers them.
class TutorialManagerTest : public MatchSceneTest {
 protected:
  static Halvex::SongDataRef Song() {
    std::vector<float> onsets;
    // Sixteen onsets from 2.0 s to 9.5 s, half a second apart.
    for (int i = 0; i < 16; ++i) onsets.push_back(2.0f + 0.5f * static_cast<float>(i));
    return MakeSong("Gate", onsets, 12.0);
  }
  void StartBehindTheGate() {
    realTutorialGate = true;
    LoadMatch();
    StartSong(Song());
    RunFrames(1);  // the second start of the per-frame check
  }
  void Press() { gate().OnButtonDown(); }
  void Release() { gate().OnButtonUp(); }
  // Presses, plays `frames` and releases: the player lifts the finger in the middle of play.
  void PlayFor(int frames) {
    // The finger stays down on return; a test that wants the lift calls Release() itself.
    Press();
    RunFrames(frames);
  }
  bool Holding() const {
    // The four signs must agree, so a half-applied hold, such as frozen time under playing music,
    // counts as neither holding nor running.
    return gate().IsHoldingGame() && overlay().activeSelf() && engine.time().timeScale() == 0.0 &&
           !music().delayedAudioSource->IsPlaying();
  }
  bool Running() const {
    return !gate().IsHoldingGame() && !overlay().activeSelf() && engine.time().timeScale() == 1.0 &&
           music().delayedAudioSource->IsPlaying();
  }
  engine::GameObject& overlay() const { return *engine.scene()->FindObject("tutorialOverlay"); }
  void ForgetTutorialFlag() { store->DeleteKey(CustomUserData::playTimes); }
};

TEST_F(TutorialManagerTest, SongStartsBehindTheOverlayAndTheFirstPressStartsTimeAndMusicTogether) {
  StartBehindTheGate();
  EXPECT_TRUE(Holding());
  EXPECT_NEAR(audioPosition(), 0.0, 1e-9);
  RunFrames(30);
  EXPECT_NEAR(audioPosition(), 0.0, 1e-9) << "the music stands at its start until the touch";
  // Read while time is frozen, so the later difference holds just the 32 frames played.
  const double gameTimeBefore = engine.time().time();

  Press();
  EXPECT_TRUE(Running());
  RunFrames(32);
  EXPECT_NEAR(audioPosition(), 0.5, 1e-6);
  EXPECT_NEAR(engine.time().time() - gameTimeBefore, 0.5, 1e-6);
}

TEST_F(TutorialManagerTest, WithTheFlagStoredLiftingTheFingerChangesNothing) {
  StartBehindTheGate();
  ASSERT_NE(CustomUserData::TutorialCompleted(), 0) << "stored by the match at its start";
  PlayFor(8);
  Release();
  EXPECT_TRUE(Running());
  Press();
  EXPECT_TRUE(Running());
}

TEST_F(TutorialManagerTest, WithoutTheFlagTheGameRunsOnlyWhileTheFingerIsDown) {
  StartBehindTheGate();
  // Deleted after the start, because the match stores the flag when it starts.
  ForgetTutorialFlag();  // read afresh on every press and release
  PlayFor(8);
  EXPECT_TRUE(Running());
  Release();
  EXPECT_TRUE(Holding());
  const double heldAt = audioPosition();
  RunFrames(16);
  EXPECT_EQ(audioPosition(), heldAt);
  Press();
  EXPECT_TRUE(Running());
  Press();  // pressing again while running hides the hidden overlay again
  EXPECT_TRUE(Running());
}

TEST_F(TutorialManagerTest, AfterAFailurePressesAreIgnoredUntilTheContinueResumesTheMatch) {
  StartBehindTheGate();
  PlayFor(64 * 3);
  gsm().GameDie();
  EXPECT_TRUE(Holding());
  EXPECT_TRUE(GameStateManager::die);
  const double pausedAt = audioPosition();
  for (int i = 0; i < 3; ++i) {
    Press();
    RunFrames(4);
    EXPECT_TRUE(Holding()) << "press " << i;
    Release();
    EXPECT_TRUE(Holding()) << "release " << i;
  }
  EXPECT_EQ(audioPosition(), pausedAt);

  // The continue lifts the failure but not the hold: time and music still wait for a press.
  gsm().GameResume();
  EXPECT_TRUE(Holding()) << "the overlay is up again after the continue";
  Press();
  EXPECT_TRUE(Running());
  RunFrames(32);
  EXPECT_NEAR(audioPosition(), pausedAt + 0.5, 1e-6);
}

TEST_F(TutorialManagerTest, ASecondFailureLeavesTheGameFrozenBehindTheResultScreen) {
  StartBehindTheGate();
  PlayFor(64 * 3);
  gsm().GameDie();
  gsm().GameResume();
  // The continue leaves the gate holding, so a press is needed before the second failure can
  // happen in play.
  PlayFor(64);
  gsm().GameDie();

  EXPECT_TRUE(GameStateManager::finish);
  EXPECT_TRUE(Holding()) << "shown before the song is finished";
  const double frozenAt = engine.time().time();
  Press();
  Release();
  Press();
  RunFrames(16);
  EXPECT_TRUE(Holding());
  EXPECT_EQ(engine.time().time(), frozenAt);
}

TEST_F(TutorialManagerTest, ASongFinishedNormallyShowsNoOverlayAndLaterTouchesDoNothing) {
  StartBehindTheGate();
  // Without the flag a release would normally hold the game, so the releases below show that the
  // finish takes precedence.
  ForgetTutorialFlag();
  PlayFor(64 * 3);
  gsm().GameFinish();
  EXPECT_FALSE(gate().IsHoldingGame());
  EXPECT_FALSE(overlay().activeSelf());
  EXPECT_EQ(engine.time().timeScale(), 1.0);

  Release();
  Press();
  Release();
  EXPECT_FALSE(gate().IsHoldingGame());
  EXPECT_FALSE(overlay().activeSelf());
  EXPECT_EQ(engine.time().timeScale(), 1.0);
}

}  // namespace
}  // namespace testing_match
