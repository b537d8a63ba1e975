/*
 * Checks which animation the player's character plays, and when, as the paddle moves, the ball
 * bounces, keys are pressed and a match is served in. LoadWithSong sets up a song whose onsets are
 * too far off to bring a serve, so strokes and runs can be tested alone. The serve tests use near
 * onsets and follow the "SERVE_1" to "SERVE_4" log lines. Strokes are counted in the animator's
 * trigger history, which remembers only recent entries, so the number of triggers in one test has
 * to stay small.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/base/Log.h"
#include "players/CharacterAnimation.h"
#include "players/PaddleController.h"
#include "tests/game/players/AnimatorWatch.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

using testing_players::Raise;
using testing_players::TriggerCount;

class CharacterAnimationTest : public MatchSceneTest {
 protected:
  // A song whose onsets lie far ahead, so the game-start serve stays out of the way; with
  // `onsets` of 3 or fewer the song's end is near from the start.
  void LoadWithSong(int onsets) {
    LoadMatch();
    std::vector<float> times;
    for (int i = 0; i < onsets; ++i) times.push_back(30.0f + static_cast<float>(i));
    // The track is handed straight to the rhythm manager, without StartSong, and the onsets are at
    // 30 s, 31 s and so on.
    rhythm().SetupSongTrack(MakeSong("Far", times, 1.0));
    RunFrames(1);
  }
  engine::AnimatorController& animator() const { return *character().animator; }
  void PutPaddleAt(float x) {
    paddle().transform().SetLocalPosition({x, 0.0f, 0.0f});
    RunFrames(1);  // the character reads the paddle every frame
  }
  // Runs frames until `trigger` has been set once more; the game time it took.
  double SecondsUntil(const std::string& trigger, int maxFrames = 256) {
    // Counting from the number already set lets a test wait for a second stroke of the same name.
    // A trigger set before this call is not seen, so the call has to come before the stroke is
    // due.
    const int before = TriggerCount(animator(), trigger);
    const double start = engine.time().time();
    for (int i = 0; i < maxFrames && TriggerCount(animator(), trigger) == before; ++i) RunFrames(1);
    // On a timeout, 256 frames or 4 s by default, this records a failure but does not end the
    // test. The elapsed time is still returned.
    EXPECT_GT(TriggerCount(animator(), trigger), before) << trigger << " never set";
    return engine.time().time() - start;
  }
  // Raises the same callback list as a real bounce, so the character reacts at once, inside the
  // call, without a ball in flight.
  void BounceOnThePlayersHalf() { Raise(ball().onFromAIFloorHit); }
};

// `onsets` is the length of the song and so also how many are left, since none is reached during
// the test.
struct StrokeCase {
  const char* name;
  float paddleX;
  int onsets;
  const char* stroke;
};

class StrokeTest : public CharacterAnimationTest, public ::testing::WithParamInterface<StrokeCase> {};

// The stroke starts 0.3 s before the ball arrives, so a flight of 0.9 s leaves a wait of 0.6 s.
// The wait can only end on a frame: 0.6 s is 38.4 frames, so the trigger comes at the 39th, after
// about 0.609 s.
TEST_P(StrokeTest, PlaysBySideOrAsTheSmashAFrameAtMostAfterThreeTenthsBeforeTheArrival) {
  LoadWithSong(GetParam().onsets);
  PutPaddleAt(GetParam().paddleX);
  spawner().animationTime = 0.9f;  // the flight from the bounce to the paddle, just started
  BounceOnThePlayersHalf();

  const double after = SecondsUntil(GetParam().stroke);
  EXPECT_GE(after, 0.6 - 1e-6);
  EXPECT_LT(after, 0.6 + frameSeconds);
  for (const char* other : {"Forhend", "Backhend", "SuperAtack2"}) {
    // The other strokes must stay at zero, so a smash has to replace the forehand or backhand and
    // not come on top of it.
    if (std::string(other) == GetParam().stroke) continue;
    EXPECT_EQ(TriggerCount(animator(), other), 0) << other;
  }
}

// A paddle at 0 or to the right gives the forehand, and below 0 the backhand. With three onsets or
// fewer left the smash is played on either side, while four is still an ordinary stroke.
INSTANTIATE_TEST_SUITE_P(Strokes, StrokeTest,
                         ::testing::Values(StrokeCase{"ForehandRight", 1.5f, 10, "Forhend"},
                                           StrokeCase{"ForehandAtTheCentre", 0.0f, 10, "Forhend"},
                                           StrokeCase{"BackhandLeft", -0.5f, 10, "Backhend"},
                                           StrokeCase{"FourOnsetsLeftIsNotTheEnd", 1.0f, 4, "Forhend"},
                                           StrokeCase{"SmashWithThreeOnsetsLeft", 1.0f, 3, "SuperAtack2"},
                                           StrokeCase{"SmashOnTheBackhandSide", -1.0f, 2, "SuperAtack2"}),
                         [](const auto& c) { return std::string(c.param.name); });

// The closing stroke is one of the super attacks, drawn from the third name of the list on:
// never the plain forehand or backhand the list opens with, and each super attack in turn.
TEST_F(CharacterAnimationTest, TheClosingStrokeIsASuperAttackAndNeverAPlainStroke) {
  LoadWithSong(10);
  // The draw goes by position in this list, starting at the third name, so inserting or reordering
  // names would change which strokes can close a rally. The order is therefore checked first.
  ASSERT_EQ(character().stringStrikeAnimation,
            (std::vector<std::string>{"Forhend", "Backhend", "SuperAtack1", "SuperAtack2"}));
  constexpr int kStrokes = 30;  // within the animator's remembered history
  for (int i = 0; i < kStrokes; ++i) character().StrikeOnTheEndTure();
  EXPECT_EQ(TriggerCount(animator(), "Forhend"), 0);
  EXPECT_EQ(TriggerCount(animator(), "Backhend"), 0);
  EXPECT_GT(TriggerCount(animator(), "SuperAtack1"), 0);
  EXPECT_GT(TriggerCount(animator(), "SuperAtack2"), 0);
  // The sum equals the number of calls, so every call sets exactly one super attack.
  EXPECT_EQ(TriggerCount(animator(), "SuperAtack1") + TriggerCount(animator(), "SuperAtack2"), kStrokes);
}

TEST_F(CharacterAnimationTest, AFlightShorterThanTheLeadStrikesAtOnceAndStrokesAreNeverCancelled) {
  LoadWithSong(10);
  PutPaddleAt(1.0f);
  spawner().animationTime = 0.2f;
  BounceOnThePlayersHalf();
  // A flight of 0.2 s is under the 0.3 s lead, so there is nothing to wait for and the trigger is
  // set inside the raise.
  EXPECT_EQ(TriggerCount(animator(), "Forhend"), 1) << "before any frame";

  spawner().animationTime = 0.5f;
  BounceOnThePlayersHalf();
  BounceOnThePlayersHalf();
  // A flight of 0.5 s leaves a wait of 0.2 s, and 16 frames are 0.25 s, so both pending strokes
  // have come due. The second bounce must not replace the first, which makes three with the
  // earlier stroke.
  RunFrames(16);
  EXPECT_EQ(TriggerCount(animator(), "Forhend"), 3) << "two more strokes, none dropped";
}

// `diff` is the paddle's last movement, negative to the left. The other values are what the
// animator must hold afterwards.
struct RunCase {
  const char* name;
  float diff;
  bool runLeft;
  bool runRight;
  float moveSpeed;
  float velX;
};

class RunTest : public CharacterAnimationTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTest, FollowsTheDragPastTheDeadZone) {
  LoadWithSong(10);
  // Starting from a run to the right makes "changes nothing" visible: a case that leaves the
  // animator alone keeps RunRight, speed 1 and velocity 0.05 from here.
  paddle().onPaddleMove.Raise(2.0f, 0.05f);  // running right at speed 1 before the case
  paddle().onPaddleMove.Raise(2.0f, GetParam().diff);
  RunFrames(1);
  EXPECT_EQ(animator().GetBool("RunLeft"), GetParam().runLeft);
  EXPECT_EQ(animator().GetBool("RunRight"), GetParam().runRight);
  EXPECT_FLOAT_EQ(animator().GetFloat("MoveSpeed"), GetParam().moveSpeed);
  EXPECT_FLOAT_EQ(animator().GetFloat("VelX"), GetParam().velX);
}

// Speed is twenty times the size of the movement in the running cases, so 0.03 gives 0.6 either
// way. Movements inside the dead zone stop the run and zero the speed but leave VelX at the
// earlier 0.05. At exactly 0.025 or -0.025 neither rule applies, so all four values stay.
INSTANTIATE_TEST_SUITE_P(Runs, RunTest,
                         ::testing::Values(RunCase{"Right", 0.03f, false, true, 0.6f, 0.03f},
                                           RunCase{"Left", -0.03f, true, false, 0.6f, -0.03f},
                                           RunCase{"SlowStops", 0.01f, false, false, 0.0f, 0.05f},
                                           RunCase{"StillStops", 0.0f, false, false, 0.0f, 0.05f},
                                           RunCase{"ExactlyTheDeadZoneChangesNothing", 0.025f, false, true, 1.0f,
                                                   0.05f},
                                           RunCase{"ExactlyMinusTheDeadZone", -0.025f, false, true, 1.0f, 0.05f}),
                         [](const auto& c) { return std::string(c.param.name); });

// Lifting the finger acts like a movement inside the dead zone: both bools and the speed are
// reset, and VelX stays at the last drag, -0.04.
TEST_F(CharacterAnimationTest, LiftingTheFingerStopsTheRunButKeepsTheLastVelocity) {
  LoadWithSong(10);
  paddle().onPaddleMove.Raise(2.0f, -0.04f);
  paddle().OnMouseButtonUp();
  RunFrames(1);
  EXPECT_FALSE(animator().GetBool("RunLeft"));
  EXPECT_FALSE(animator().GetBool("RunRight"));
  EXPECT_EQ(animator().GetFloat("MoveSpeed"), 0.0f);
  EXPECT_FLOAT_EQ(animator().GetFloat("VelX"), -0.04f);
}

TEST_F(CharacterAnimationTest, DeveloperKeysPlayTheSuperAttacksTheServeAndTheStrokeBySide) {
  LoadWithSong(10);
  PressKey(engine::Key::P);
  PressKey(engine::Key::L);
  EXPECT_EQ(TriggerCount(animator(), "SuperAtack1"), 1);
  EXPECT_EQ(TriggerCount(animator(), "SuperAtack2"), 1);

  PutPaddleAt(-0.1f);
  PressKey(engine::Key::B);
  EXPECT_EQ(TriggerCount(animator(), "Backhend"), 1);
  // Position 0 counts as the forehand side, so this and -0.1 above test the two sides of the
  // boundary.
  PutPaddleAt(0.0f);
  PressKey(engine::Key::B);
  EXPECT_EQ(TriggerCount(animator(), "Forhend"), 1);

  engine::LogCapture log;
  PressKey(engine::Key::Q);
  EXPECT_EQ(log.Count("SERVE_1"), 1);
}

class ServeTest : public CharacterAnimationTest {
 protected:
  // The serve rig: court > side > character, the ball in the character's hand.
  void BuildRig() {
    // The objects are moved by different offsets along the chain, so the ball's local and world
    // positions differ. Giving it a new parent while keeping the local position would make it
    // visibly jump.
    engine::Scene& s = *engine.scene();
    engine::GameObject& court = s.CreateObject("court");
    court.transform().SetLocalPosition({0.0f, 0.0f, 2.0f});
    engine::GameObject& side = s.CreateObject("side", &court.transform());
    side.transform().SetLocalPosition({0.5f, 0.7f, 0.0f});
    character().transform().SetParent(&side.transform(), false);
    ball().transform().SetParent(&character().transform(), false);
    ball().transform().SetLocalPosition({0.25f, 1.0f, 0.1f});
  }
  // The court is looked up by name and used without a check, so BuildRig has to run first.
  engine::Transform& court() const { return engine.scene()->FindObject("court")->transform(); }
};

TEST_F(ServeTest, EachGameStartServesTheTwoOverlapAndTheBallIsLetGoWhereItIs) {
  LoadMatch();
  BuildRig();
  // The world position is taken before any serve begins, for comparison with the place where the
  // ball is released.
  const engine::Vec3 ballInHand = ball().transform().position();
  engine::LogCapture log;
  // The music manager starts the match, and the manager's own check starts it once more.
  StartSong(MakeSong("Serve", {3.5f, 4.0f, 4.5f, 5.0f}, 6.0));
  RunFrames(1);
  EXPECT_EQ(log.Count("SERVE_1"), 2);

  auto* ballAnimator = ball().gameObject().GetComponent<engine::AnimatorController>();
  RunUntil([&] { return log.Count("SERVE_3") >= 1; });
  EXPECT_EQ(ballAnimator->currentState(), "Serveanim");
  EXPECT_TRUE(ballAnimator->enabled());
  // The limit of two frames shows that the second serve follows closely behind the first and does
  // not wait for it to end.
  RunUntil([&] { return log.Count("SERVE_3") == 2; }, 2);
  EXPECT_EQ(TriggerCount(animator(), "Serve"), 2);
  EXPECT_TRUE(ball().transform().IsChildOf(character().transform())) << "held until the swing is through";

  RunUntil([&] { return log.Count("SERVE_4") >= 1; });
  // The ball skips a level of the rig: from the character it goes to the court, not to the side
  // between them. Its world position must come through unchanged even though its parent is new.
  EXPECT_EQ(ball().transform().parent(), &court());
  EXPECT_FALSE(ballAnimator->enabled());
  const engine::Vec3 letGo = ball().transform().position();
  EXPECT_NEAR(letGo.x, ballInHand.x, 1e-5f);
  EXPECT_NEAR(letGo.y, ballInHand.y, 1e-5f);
  EXPECT_NEAR(letGo.z, ballInHand.z, 1e-5f);
  // The second serve also reaches its release, on a ball that is already free, and still plays its
  // own forehand.
  RunUntil([&] { return log.Count("SERVE_4") == 2; }, 2);
  EXPECT_EQ(TriggerCount(animator(), "Forhend"), 2);

  std::vector<std::string> serveLines;
  // rfind with start position 0 matches only at the beginning of the line, so a line that merely
  // mentions "SERVE_" further in is left out.
  for (const auto& line : log.Lines())
    if (line.rfind("SERVE_", 0) == 0) serveLines.push_back(line);
  // The pairs show the overlap. Two serves run one after the other would log 1, 2, 3, 4 and then
  // 1, 2, 3, 4 again.
  EXPECT_EQ(serveLines, (std::vector<std::string>{"SERVE_1", "SERVE_1", "SERVE_2", "SERVE_2", "SERVE_3", "SERVE_3",
                                                  "SERVE_4", "SERVE_4"}));
}

// The serve aims at the first onset more than 2 s into the song (one sooner is not given time
// for the toss and the flight), tosses the serve delay and four tenths before it and swings a
// tenth later.
struct TossCase {
  const char* name;
  std::vector<float> onsets;
  double tossAfter;  // seconds from the game start: 0.15 s, then onset - 1 - 0.4 s
};

class ServeTossTest : public ServeTest, public ::testing::WithParamInterface<TossCase> {};

TEST_P(ServeTossTest, TossesTheServeDelayAndFourTenthsBeforeTheOnsetAndSwingsATenthLater) {
  gameData.serveDelay = 1.0f;
  LoadMatch();
  engine::LogCapture log;
  // Only the track is set up here, not a started song, so the match starts once and a single serve
  // runs. The exact counts of 1 below depend on that.
  rhythm().SetupSongTrack(MakeSong("Toss", GetParam().onsets, 1.0));  // the audio stands at 0
  RunUntil([&] { return log.Count("SERVE_1") == 1; });                // the manager's check starts the match
  const double start = engine.time().time();
  // The limit of 512 frames is 8 s, above the longest expected wait of 4.75 s.
  RunUntil([&] { return log.Count("SERVE_3") == 1; }, 512);
  // Each wait ends on a frame.
  EXPECT_NEAR(engine.time().time() - start, GetParam().tossAfter, 2 * frameSeconds);
  const double toss = engine.time().time();
  RunUntil([&] { return TriggerCount(animator(), "Forhend") == 1; });
  EXPECT_NEAR(engine.time().time() - toss, 0.1, frameSeconds);
}

// With a serve delay of 1 s, an onset at 3.0 s gives 0.15 + 3.0 - 1.0 - 0.4 = 1.75. In the second
// case 1.5 s is too early to aim at, so 6.0 s is used and gives 4.75.
INSTANTIATE_TEST_SUITE_P(Serves, ServeTossTest,
                         ::testing::Values(TossCase{"TheFirstOnset", {3.0f, 9.0f}, 1.75},
                                           TossCase{"PastAnOnsetOfTheFirstTwoSeconds", {1.5f, 6.0f}, 4.75}),
                         [](const auto& c) { return std::string(c.param.name); });

// The onset at 2.5 s is past the 2 s limit and is chosen, but 2.5 - 3.0 - 0.4 is -0.9, so no time
// is left to wait. The toss then follows immediately, and the serve does not move on to the onset
// at 9 s.
TEST_F(ServeTest, AnOnsetCloserThanTheServeDelayAndFourTenthsTossesAtOnce) {
  gameData.serveDelay = 3.0f;
  LoadMatch();
  engine::LogCapture log;
  rhythm().SetupSongTrack(MakeSong("Close", {2.5f, 9.0f}, 1.0));
  RunUntil([&] { return log.Count("SERVE_2") == 1; });
  EXPECT_EQ(log.Count("SERVE_3"), 1) << "in the same frame as SERVE_2";
}

}  // namespace
}  // namespace testing_match
