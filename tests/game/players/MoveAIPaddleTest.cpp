/*
 * Drives the opponent through a loaded match by raising the ball's events and checks where it
 * runs, which stroke it plays and what its animator receives. A helper first stores the
 * destination and flight time the opponent works from, then raises the event; the test steps
 * frames of 1/64 s and reads the position or the trigger counts. The destination is static and
 * outlives a test, so the fixture puts it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "players/MoveAIPaddle.h"
#include "rally/GlobalInfo.h"
#include "services/GlobalInfos.h"
#include "tests/game/players/AnimatorWatch.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

using testing_players::Raise;
using testing_players::TriggerCount;

// The opponent at the far end of the court, at height 1 and depth 40.
class MoveAIPaddleTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    MatchSceneTest::SetUp();
    savedDestination = GlobalInfo::savedAIDestination;
  }
  void TearDown() override {
    GlobalInfo::savedAIDestination = savedDestination;
    MatchSceneTest::TearDown();
  }
  // The extra frame lets the opponent take in its new place, so the speed tests measure their
  // first step from x and not from where the match put it.
  void LoadAt(float x) {
    LoadMatch();
    opponent().transform().SetPosition({x, 1.0f, 40.0f});
    RunFrames(1);
  }
  engine::AnimatorController& animator() const { return *opponent().animator; }
  float x() const { return opponent().transform().position().x; }
  // The player's return leaves the paddle toward the bounce on the opponent's half.
  void PlayerHit(float opponentX, float flight) {
    // Both values must be in place before the raise, because the opponent reacts inside it and not
    // on the next frame.
    GlobalInfo::SaveAIDestination(opponentX);
    spawner().animationTime = flight;
    Raise(ball().onPlayerHit);
  }
  // The ball bounces on the opponent's half and flies `flight` seconds on to the opponent.
  void Bounce(float flight) {
    spawner().animationTime = flight;
    Raise(ball().onFromPlayerFloorHit);
  }

  float savedDestination = 0.0f;
};

TEST_F(MoveAIPaddleTest, RunsToTheDrawnXInTheFlightTimeAndFourTenthsEasingInAndOut) {
  LoadAt(-2.0f);
  PlayerHit(6.0f, 0.6f);  // 1 s to arrive
  // 32 of 64 frames is half of the 8 units, from -2 to 2. At 40 frames a linear run would be at 3,
  // so being past that shows the easing, and frame 64 is the arrival.
  RunFrames(32);
  EXPECT_NEAR(x(), 2.0f, 1e-4f) << "half way at half time";
  RunFrames(8);
  EXPECT_GT(x(), 2.0f + 8.0f * 0.125f) << "faster than linear in the middle";
  RunFrames(24);
  EXPECT_EQ(x(), 6.0f);
  EXPECT_EQ(opponent().transform().position().y, 1.0f);
  EXPECT_EQ(opponent().transform().position().z, 40.0f);
}

// The name becomes the test's suffix, so it must be unique and hold no spaces; the stroke is the
// animator trigger expected at that x.
struct StrokeCase {
  const char* name;
  float x;
  const char* stroke;
};

class OpponentStrokeTest : public MoveAIPaddleTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(OpponentStrokeTest, PlaysBySideAFrameAtMostAfterTwoTenthsBeforeTheArrival) {
  LoadAt(GetParam().x);
  // The stroke is due 0.7 - 0.2 = 0.5 s after the bounce, which is frame 32. Frame 31 must still
  // show none, and frame 33 allows one frame of delay.
  Bounce(0.7f);
  RunFrames(31);
  EXPECT_EQ(TriggerCount(animator(), GetParam().stroke), 0) << "not before 0.5 s";
  RunFrames(2);
  EXPECT_EQ(TriggerCount(animator(), GetParam().stroke), 1);
  EXPECT_EQ(TriggerCount(animator(), "Forhend") + TriggerCount(animator(), "Backhend"), 1) << "exactly one stroke";
}

INSTANTIATE_TEST_SUITE_P(Strokes, OpponentStrokeTest,
                         ::testing::Values(StrokeCase{"ForehandOnTheNegativeSide", -0.5f, "Forhend"},
                                           StrokeCase{"BackhandAtTheCentre", 0.0f, "Backhend"},
                                           StrokeCase{"BackhandOnThePositiveSide", 3.0f, "Backhend"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(MoveAIPaddleTest, APlayerHitOrANewMoveDropsAPendingStroke) {
  LoadAt(-1.0f);
  Bounce(1.0f);
  // The stroke is due 0.8 s after the bounce. The hit comes at 0.25 s, and the 64 frames after it
  // run to 1.25 s, well past the moment a stroke still pending would play.
  RunFrames(16);
  PlayerHit(3.0f, 0.6f);
  RunFrames(64);
  EXPECT_EQ(TriggerCount(animator(), "Forhend"), 0);

  Bounce(1.0f);
  RunFrames(16);
  opponent().MoveAIPaddleToBallPosition(-4.0f, 0.5f);
  RunFrames(64);
  EXPECT_EQ(TriggerCount(animator(), "Forhend") + TriggerCount(animator(), "Backhend"), 0);
  EXPECT_EQ(x(), -4.0f);

  Bounce(0.1f);  // shorter than the lead: at once, nothing left to drop
  EXPECT_EQ(TriggerCount(animator(), "Forhend"), 1);
}

TEST_F(MoveAIPaddleTest, ANewMoveReplacesTheRunningOne) {
  LoadAt(0.0f);
  PlayerHit(8.0f, 0.6f);
  RunFrames(16);
  opponent().MoveAIPaddleToBallPosition(-3.0f, 0.5f);
  // Kill returns how many tweens it ended under that id, so 2 would mean the first run was still
  // pulling toward 8.
  EXPECT_EQ(engine.GetSystem<engine::TweenSystem>()->Kill("AiAnimation"), 1) << "one movement tween at a time";
}

TEST_F(MoveAIPaddleTest, AfterTheWinPlayerHitsStopTheOpponentWithoutMovingIt) {
  LoadAt(0.0f);
  PlayerHit(8.0f, 0.6f);
  RunFrames(16);
  Bounce(1.0f);
  opponent().OnWinGame();
  EXPECT_EQ(TriggerCount(animator(), "LostGame"), 1);
  const float stoppedAt = x();
  RunFrames(8);
  EXPECT_EQ(x(), stoppedAt) << "the win kills the move";

  opponent().MoveAIPaddleToBallPosition(5.0f, 0.5f);  // a clip event may still move it
  RunFrames(4);
  PlayerHit(-8.0f, 0.6f);
  const float hitAt = x();
  // 80 frames, 1.25 s, outlast the 0.5 s move, the 1 s run this hit would have started before the
  // win, and the stroke due 0.8 s after the bounce.
  RunFrames(80);
  EXPECT_EQ(x(), hitAt);
  EXPECT_EQ(TriggerCount(animator(), "Forhend") + TriggerCount(animator(), "Backhend"), 0);
  EXPECT_TRUE(opponent().gamefinsh);
}

// Speed is ten times the x step of one frame here: 0.5 gives 5 and -1 gives -10. Positive x sets
// the left run and negative x the right one; a frame without movement clears both flags but leaves
// Speed as it was.
TEST_F(MoveAIPaddleTest, RunsFollowItsOwnVelocityAndStandingStillKeepsTheLastSpeed) {
  LoadAt(2.0f);
  opponent().transform().SetPosition({2.5f, 1.0f, 40.0f});
  RunFrames(1);
  EXPECT_TRUE(animator().GetBool("RunLeftAI"));
  EXPECT_FALSE(animator().GetBool("RunRightAI"));
  EXPECT_FLOAT_EQ(animator().GetFloat("Speed"), 5.0f);

  opponent().transform().SetPosition({1.5f, 1.0f, 40.0f});
  RunFrames(1);
  EXPECT_TRUE(animator().GetBool("RunRightAI"));
  EXPECT_FALSE(animator().GetBool("RunLeftAI"));
  EXPECT_FLOAT_EQ(animator().GetFloat("Speed"), -10.0f) << "signed: toward negative x";

  RunFrames(1);
  EXPECT_FALSE(animator().GetBool("RunRightAI"));
  EXPECT_FALSE(animator().GetBool("RunLeftAI"));
  EXPECT_FLOAT_EQ(animator().GetFloat("Speed"), -10.0f);
}

// The whole part is cut toward zero, so the sign stays: -7 / 5 = -1.4 gives -0.4, and 5 / 5 = 1
// gives 0.
TEST_F(MoveAIPaddleTest, SendsTheFractionalPartOfAFifthOfItsX) {
  LoadMatch();
  for (const auto& [at, valX] : {std::pair{7.0f, 0.4f}, {-7.0f, -0.4f}, {12.0f, 0.4f}, {5.0f, 0.0f}}) {
    opponent().transform().SetPosition({at, 1.0f, 40.0f});
    RunFrames(1);
    EXPECT_NEAR(animator().GetFloat("ValX"), valX, 1e-6f) << "x " << at;
    EXPECT_NEAR(opponent().xValue, valX, 1e-6f);
  }
}

TEST_F(MoveAIPaddleTest, ServesOnKeyTAndGrowsOverThreeTenthsOfTheSong) {
  LoadAt(0.0f);
  PressKey(engine::Key::T);
  EXPECT_EQ(TriggerCount(animator(), "Serve"), 1);

  // Set before ScaleEnemy, which takes three tenths of it as the duration: 3 s. Halfway from scale
  // 1 to 1.8 is 1.4.
  GlobalInfos::musicLength = 10.0f;
  opponent().ScaleEnemy();
  RunFrames(96);  // 1.5 s of 3
  EXPECT_NEAR(opponent().transform().localScale().x, 1.4f, 1e-4f);
  RunFrames(96);
  EXPECT_EQ(opponent().transform().localScale(), engine::Vec3(1.8f));
}

TEST_F(MoveAIPaddleTest, LettingGoAfterItsServeHandsTheBallToTheOpponentsParent) {
  LoadAt(0.0f);
  engine::GameObject& end = engine.scene()->CreateObject("farEnd");
  end.transform().SetLocalPosition({0.0f, 0.0f, 30.0f});
  opponent().transform().SetParent(&end.transform());
  ball().transform().SetParent(&opponent().transform());
  // Read after both parents are set, so it is the world position that the change of parent must
  // keep.
  const engine::Vec3 held = ball().transform().position();
  opponent().UnParentBallAfterServeAI();
  EXPECT_EQ(ball().transform().parent(), &end.transform());
  EXPECT_LT(glm::distance(ball().transform().position(), held), 1e-5f) << "let go where it is";
  EXPECT_FALSE(ball().gameObject().GetComponent<engine::AnimatorController>()->enabled());
}

}  // namespace
}  // namespace testing_match
