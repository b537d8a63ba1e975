/*
 * Drives the star tracker in the match scene and checks the stars it counts, announces and shows.
 * Most tests set the progress fraction directly and run one check; one plays a song and lets a
 * ball arrival trigger the check. The count of stars reached moves with progress alone, but the
 * icons, particles and points also need a subscriber to onStarReach. Tests that expect a
 * celebration therefore call Listen after LoadMatch and before the first check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Log.h"
#include "players/Board.h"
#include "players/CharacterAnimation.h"
#include "progress/EffectTrigger.h"
#include "progress/StarTracker.h"
#include "services/GlobalInfos.h"
#include "tests/game/players/AnimatorWatch.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

using testing_players::Raise;

// The star tracker in the match scene with its icons and particle effects.
class StarTrackerTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    MatchSceneTest::SetUp();
    // Set before LoadMatch, which each test calls itself, so that these objects are part of the
    // scene it builds.
    moreObjects = [](engine::Scene& s) {
      auto& effects = s.CreateObject("starEffects").AddComponent<EffectTrigger>();
      effects.firstStarParticle = &s.CreateObject("particle1");
      effects.secoundStarParticle = &s.CreateObject("particle2");
      effects.thirdStarParticle = &s.CreateObject("particle3");
      auto& tracker = s.CreateObject("stars").AddComponent<Halvex::GameProgress>();
      tracker.star1 = &Icon(s, "star1");
      tracker.star2 = &Icon(s, "star2");
      tracker.star3 = &Icon(s, "star3");
      s.injector().BindComponent<EffectTrigger>();
    };
  }
  static engine::GameObject& Icon(engine::Scene& s, const char* name) {
    engine::GameObject& icon = s.CreateObject(name);
    icon.SetActive(false);
    return icon;
  }
  // Records the announced star numbers in order. The tracker belongs to the scene, so the match
  // has to be loaded first.
  void Listen() {
    tracker().onStarReach.Subscribe(this, 0, [this](int star) { heard.push_back(star); });
  }
  // Sets the fraction by hand, so thresholds can be tried exactly without playing a song up to
  // them.
  void CheckAt(float fraction) {
    tracker().mCurrentProcent = fraction;
    tracker().CheckAndSetupStars();
  }
  Halvex::GameProgress& tracker() const { return *engine.scene()->FindOne<Halvex::GameProgress>(); }
  bool Shown(const char* name) const { return engine.scene()->FindObject(name)->activeSelf(); }
  int playerPoints() const { return board().board->playerPlusPoint; }

  std::vector<int> heard;
};

TEST_F(StarTrackerTest, OneCheckPastEveryThresholdCelebratesTheThreeStarsInOrder) {
  LoadMatch();
  Listen();
  // Raises the opponent's miss state beforehand; the check that celebrates the stars is expected
  // to leave it cleared.
  character().IfAIMissShotIsTrue();
  CheckAt(0.95f);
  EXPECT_EQ(tracker().starReached, 3);
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 3}));
  for (const char* shown : {"star1", "star2", "star3", "particle1", "particle2", "particle3"})
    EXPECT_TRUE(Shown(shown)) << shown;
  // Each star is worth 15 points, and three are passed in this single check.
  EXPECT_EQ(playerPoints(), 45);
  EXPECT_FALSE(character().AIMissShot);
  EXPECT_FALSE(tracker().superShot1);

  CheckAt(0.97f);
  EXPECT_EQ(heard.size(), 3u) << "each star is announced once";
  EXPECT_EQ(playerPoints(), 45);
}

TEST_F(StarTrackerTest, WithoutAListenerTheThresholdsAreTrackedButNothingIsShown) {
  LoadMatch();
  CheckAt(0.95f);
  EXPECT_EQ(tracker().starReached, 3);
  // The check flags stay false although three stars are counted, as no star was announced.
  EXPECT_FALSE(tracker().starCheck1);
  EXPECT_FALSE(tracker().starCheck2);
  EXPECT_FALSE(tracker().starCheck4);
  for (const char* hidden : {"star1", "star2", "star3", "particle1", "particle2", "particle3"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
  EXPECT_EQ(playerPoints(), 0);

  Listen();
  CheckAt(1.0f);
  // The count already stands at 3, so a listener that arrives now finds no threshold left to
  // cross.
  EXPECT_TRUE(heard.empty()) << "stars already passed are not announced later";
}

TEST_F(StarTrackerTest, StarsFollowTheStrictThresholdsOneAtATime) {
  LoadMatch();
  Listen();
  const struct {
    float fraction;
    int starReached;
    std::vector<int> heard;
  } steps[] = {{0.3f, 0, {}}, {0.31f, 1, {1}}, {0.6f, 1, {1}}, {0.9f, 2, {1, 2}}, {0.9001f, 3, {1, 2, 3}}};
  for (const auto& step : steps) {
    CheckAt(step.fraction);
    EXPECT_EQ(tracker().starReached, step.starReached) << step.fraction;
    EXPECT_EQ(heard, step.heard) << step.fraction;
    EXPECT_EQ(tracker().savedScore, step.fraction);
  }
  EXPECT_EQ(playerPoints(), 45);
}

TEST_F(StarTrackerTest, EveryArrivalChecksTheSongsProgressAndKeyDAnnouncesTheStarsAgain) {
  LoadMatch();
  Listen();
  std::vector<float> onsets;
  // Ten onsets, 0.1 s apart, make a song of ten beats, so beat 4 is a progress of 0.4, past the
  // first threshold only.
  for (int i = 0; i < 10; ++i) onsets.push_back(0.1f + 0.1f * static_cast<float>(i));
  rhythm().SetupSongTrack(MakeSong("Stars", onsets, 2.0));
  RunUntil([&] { return rhythm().GetCurrentBeat() >= 4.0f; });
  Raise(ball().onBallBounce);  // the ball arrives somewhere
  EXPECT_FLOAT_EQ(tracker().mCurrentProcent, 0.4f);
  EXPECT_EQ(tracker().starReached, 1);
  EXPECT_EQ(heard, (std::vector<int>{1}));
  EXPECT_TRUE(Shown("star1"));

  PressKey(engine::Key::D);
  // The key repeats the announcement of the star already reached; the points stay at the 15 given
  // when it was earned.
  EXPECT_EQ(heard, (std::vector<int>{1, 1}));
  EXPECT_EQ(playerPoints(), 15) << "the announcement alone gives no point";
}

TEST_F(StarTrackerTest, PercentagesOfTheTracker) {
  LoadMatch();
  CheckAt(0.456f);
  GlobalInfos::wasGameFinished = false;
  // Percentages are cut, not rounded: 45.6 gives 45.
  EXPECT_EQ(tracker().CurrentPercent(), 45);
  EXPECT_EQ(tracker().ProgresInProcent(), 45);
  GlobalInfos::wasGameFinished = true;
  // A finished game reports 100 whatever fraction was reached.
  EXPECT_EQ(tracker().CurrentPercent(), 100);
  tracker().Max = 2.0f;
  tracker().SaveScore();
  // The saved score is the fraction divided by Max: 0.456 / 2 is 0.228, which reads as 22 percent.
  EXPECT_FLOAT_EQ(tracker().savedScore, 0.228f);
  EXPECT_EQ(tracker().ProgresInProcent(), 22);
  tracker().SetHealth();
  EXPECT_EQ(tracker().CurrentValue(), 0);
  EXPECT_EQ(tracker().GetSongComplitionPercentage(), 0.0f);
}

}  // namespace
}  // namespace testing_match
