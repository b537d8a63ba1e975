// The ball's flight: the arc, the arrival order of the rally's events, the hit-or-miss decision
// at the paddle with and without god mode, the serve's hit, cancelled flights and the finishing
// smash. Flights are started directly on the ball, as the spawn manager does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/base/Log.h"
#include "engine/tween/TweenSystem.h"
#include "match/GameStateManager.h"
#include "rally/BallFlyEvent.h"
#include "rally/ObjectLogic.h"
#include "tests/game/rally/RallyScene.h"

namespace testing_rally {
namespace {

using engine::Vec3;

// Points at the scene's court depths 0, 10, 30 and 40. kPaddle is also where LoadRally puts the
// ball, so a flight started straight after loading leaves from it.
const Vec3 kPaddle{0.0f, 1.0f, 0.0f};
const Vec3 kOwnBounce{1.0f, 0.8f, 10.0f};
const Vec3 kFarBounce{-2.0f, 0.8f, 30.0f};
const Vec3 kOpponent{-3.0f, 1.0f, 40.0f};

void ExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class BallFlightTest : public RallySceneTest {
 protected:
  void SetUp() override {
    RallySceneTest::SetUp();
    gameData.godMode = false;
  }

  // Loads the scene and logs every hit event, as listeners registered through the game state
  // manager hear them.
  void LoadAndListen() {
    // Table tests call this once per case, so the logs filled by the listeners below are emptied
    // here, while LoadRally empties flights and arrivals. The listeners are added after the load,
    // on the manager that belongs to the new scene.
    log.clear();
    diedBeforePlayerHit.clear();
    hitEffectsBeforePlayerHit.clear();
    LoadRally();
    Halvex::GameStateManager& manager = gsm();
    manager.OnBallEffect([this] { log.push_back("bounce"); });
    manager.OnAIHitInvoke([this] { log.push_back("ai"); });
    manager.OnFloorFromPlayerHitInvoke([this] { log.push_back("opponent half"); });
    manager.OnFloorFromAIHitInvoke([this] { log.push_back("own half"); });
    manager.OnPlayerHitInvoke([this] {
      // Besides its name in the log, a player hit stores what was already true when it was raised.
      // Reading the same values after the frame could not tell whether the failure or the effects
      // came before the event or after it.
      log.push_back("player");
      diedBeforePlayerHit.push_back(gsm().alreadyDiedThisGame);
      hitEffectsBeforePlayerHit.push_back(effects().calls().hitEffect);
    });
  }

  // Starts a flight whose arrival callback logs "arrived <target>".
  void Fly(DestinationTargets target, Vec3 destination, float seconds) {
    // The callback logs the enum's number, so a landing at the opponent reads "arrived 10" and one
    // at the paddle "arrived 20".
    ball().MoveObjectToDestinationInCurvedPath(target, destination, seconds, [this](DestinationTargets reached) {
      log.push_back("arrived " + std::to_string(static_cast<int>(reached)));
    });
  }
  // Flies and runs until the flight has arrived (or the frames for `seconds` are over).
  void FlyAndLand(DestinationTargets target, Vec3 destination, float seconds) {
    // Waits for one entry more than the recorder held before the call, so earlier landings in the
    // same test don't count. The cap is the flight's length at 64 frames a second plus two spare
    // frames, 34 for half a second, which keeps a flight that fails to land from hanging the test.
    const std::size_t before = arrivals.size();
    Fly(target, destination, seconds);
    RunUntil([&] { return arrivals.size() > before; }, static_cast<int>(seconds * 64) + 2);
  }

  std::vector<std::string> log;
  std::vector<bool> diedBeforePlayerHit;
  std::vector<int> hitEffectsBeforePlayerHit;
};

TEST_F(BallFlightTest, AFlightArcsThroughItsRaisedMidpointAndLandsOnTimeOnItsDestination) {
  LoadAndListen();
  engine::LogCapture captured;
  // Read before the flight starts. The exact comparison further down holds because 64 steps of
  // 1/64 s add up to 1.0 without rounding.
  const double startedAt = now();
  Fly(DestinationTargets::AI, kOpponent, 1.0f);
  EXPECT_EQ(captured.Count("MOVE OBJECT"), 1);
  ASSERT_EQ(ball().waypoints.size(), 2u);
  // Chord midpoint of (0, 1, 0) -> (-3, 1, 40), raised 3.5 for a one-second flight.
  ExpectVec(ball().waypoints[0], {-1.5f, 4.5f, 20.0f});
  ExpectVec(ball().waypoints[1], kOpponent);
  // The wait's condition doubles as a sampler of the ball's height. A frame may fall slightly to
  // either side of the peak, so the check against 4.5 allows 0.1.
  float highest = ball().transform().position().y;
  RunUntil([&] {
    highest = std::max(highest, ball().transform().position().y);
    return !arrivals.empty();
  });
  EXPECT_DOUBLE_EQ(arrivals[0].at - startedAt, 1.0);
  ExpectVec(ball().transform().position(), kOpponent);
  EXPECT_NEAR(highest, 4.5f, 0.1f);

  // Longer flights arc higher: 3.5 units per second of flight.
  for (float seconds : {0.3f, 2.0f, 15.0f}) {
    SCOPED_TRACE(seconds);
    // The ball now rests on kOpponent, so the chord back to the paddle has the same midpoint x and
    // z as before, and just the height varies: 1 + 3.5 * 0.3 = 2.05 for the shortest flight, 53.5
    // for the longest.
    const Vec3 middle = ball().GetMiddleWaypoint(kPaddle, seconds);
    ExpectVec(middle, {-1.5f, 1.0f + 3.5f * seconds, 20.0f});
  }
}

TEST_F(BallFlightTest, TheServeRaisesThePlayerHitOnceBeforeItsPathExists) {
  LoadAndListen();
  auto* tweens = engine.GetSystem<engine::TweenSystem>();
  std::vector<bool> pathRunningAtHit;
  gsm().OnPlayerHitInvoke([&] { pathRunningAtHit.push_back(tweens->IsRunning("BallAnimation")); });
  Fly(DestinationTargets::FromPlayerMiddle, kFarBounce, 0.5f);
  // No frame has run yet, so the hit must have been raised inside the call that starts the flight,
  // and the second listener saw no running path at that moment.
  EXPECT_EQ(log, std::vector<std::string>{"player"});
  EXPECT_EQ(pathRunningAtHit, std::vector<bool>{false});
  EXPECT_TRUE(tweens->IsRunning("BallAnimation"));
  RunSeconds(0.5);
  log.clear();
  FlyAndLand(DestinationTargets::AI, kOpponent, 0.5f);
  FlyAndLand(DestinationTargets::FromPlayerMiddle, kFarBounce, 0.5f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "player"), 0) << "only the scene's first flight is the serve";
}

// The arrival order by destination. The ball starts with the paddle flag set; the bounce on
// the player's half clears it.
TEST_F(BallFlightTest, AnArrivalCallsItsFlightFirstThenTheBounceThenTheEventOfItsDestination) {
  // The effect counts are totals since the scene was loaded. A block effect goes with the two
  // bounce destinations. Two hit effects go with a paddle flag that is still set after the
  // landing, one with the flag cleared by the bounce on the player's half.
  struct Case {
    DestinationTargets target;
    Vec3 destination;
    std::vector<std::string> expected;
    int blocks;
    int hitEffects;
  };
  const Case cases[] = {
      {DestinationTargets::AI, kOpponent, {"arrived 10", "bounce", "ai"}, 0, 2},
      {DestinationTargets::FromPlayerMiddle, kFarBounce, {"arrived 15", "bounce", "opponent half"}, 1, 2},
      {DestinationTargets::FromAIMiddle, kOwnBounce, {"arrived 12", "bounce", "own half"}, 1, 1},
      {DestinationTargets::MissShotPlayer, {0.0f, 1.0f, -300.0f}, {"arrived 30", "bounce"}, 0, 2},
      {DestinationTargets::MissShotAI, {0.0f, 1.0f, 340.0f}, {"arrived 25", "bounce"}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.target));
    LoadAndListen();
    Fly(c.target, c.destination, 0.25f);
    // The first flight after a load is the serve and has already logged "player", whatever its
    // target, so that entry is dropped to leave just the arrival's own calls.
    log.clear();
    RunSeconds(0.25);
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(effects().calls().blockEffect, c.blocks);
    EXPECT_EQ(effects().calls().hitEffect, c.hitEffects);
    EXPECT_EQ(contacts().GetPaddleHit(), c.target != DestinationTargets::FromAIMiddle);
    EXPECT_EQ(effects().calls().paddleHitEffect, 0);
    EXPECT_FALSE(gsm().alreadyDiedThisGame);
  }
}

// The paddle point: the flag is cleared at the bounce on the player's half, so only a contact
// by the paddle during the last flight counts.
TEST_F(BallFlightTest, AtThePaddleAMissFailsThePlayerUnlessGodModeIsOn) {
  // Each value is a way the paddle flag can stand when the ball reaches the paddle. Paddle and
  // ResetAfterContinue leave it set and the player survives; None, OtherObject and BeforeTheBounce
  // leave it cleared, which is fatal with god mode off.
  enum class Contact { None, Paddle, OtherObject, BeforeTheBounce, ResetAfterContinue };
  struct Case {
    const char* name;
    bool godMode;
    Contact contact;
    bool dies;
    int paddleEffects;
    int hitEffects;
  };
  const Case cases[] = {
      {"god mode, untouched", true, Contact::None, false, 0, 1},
      {"god mode, hit", true, Contact::Paddle, false, 1, 1},
      {"miss", false, Contact::None, true, 0, 1},
      {"hit", false, Contact::Paddle, false, 1, 2},
      {"touched by something else", false, Contact::OtherObject, true, 0, 1},
      {"touched before the bounce", false, Contact::BeforeTheBounce, true, 0, 1},
      {"continued after a miss", false, Contact::ResetAfterContinue, false, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gameData.godMode = c.godMode;
    LoadAndListen();
    engine::Transform& paddle = paddleTrigger().transform();
    // Puts the trigger on the ball for the first flight. The bounce that ends this flight clears
    // the flag again, so the early contact must not save the player later.
    if (c.contact == Contact::BeforeTheBounce) paddle.SetPosition(ball().transform().position());
    FlyAndLand(DestinationTargets::FromAIMiddle, kOwnBounce, 0.5f);
    // Takes the trigger off the court after the bounce, so that in the next flight it can be
    // touched just in the cases that place it at the paddle point.
    paddle.SetPosition({0.0f, -100.0f, 0.0f});
    if (c.contact == Contact::Paddle || c.contact == Contact::OtherObject) paddle.SetPosition(kPaddle);
    // The contact is the same as in the "hit" case; with another tag it must not count as the
    // paddle's.
    if (c.contact == Contact::OtherObject) paddleTrigger().SetTag("Net");
    // No contact follows here: the reset by itself must set the flag again, so the next arrival
    // counts as a hit.
    if (c.contact == Contact::ResetAfterContinue) spawnManager().OnGameReset();
    // A copy of the counters, so the checks below measure the flight to the paddle alone. The logs
    // are emptied for the same reason, since the serve and the bounce have filled them.
    const BallEffects::Calls before = effects().calls();
    log.clear();
    diedBeforePlayerHit.clear();
    hitEffectsBeforePlayerHit.clear();

    FlyAndLand(DestinationTargets::Player, kPaddle, 1.0f);
    // A miss raises the same three calls as a hit, the player hit included. The outcomes differ in
    // alreadyDiedThisGame and in the effects: a hit with god mode off adds two hit effects, with
    // god mode on one.
    EXPECT_EQ(log, (std::vector<std::string>{"arrived 20", "bounce", "player"}));
    EXPECT_EQ(gsm().alreadyDiedThisGame, c.dies);
    EXPECT_EQ(diedBeforePlayerHit, std::vector<bool>{c.dies}) << "a failure is handled before the player hit";
    EXPECT_EQ(hitEffectsBeforePlayerHit, std::vector<int>{before.hitEffect}) << "note effects follow the hit";
    EXPECT_EQ(effects().calls().paddleHitEffect - before.paddleHitEffect, c.paddleEffects);
    EXPECT_EQ(effects().calls().hitEffect - before.hitEffect, c.hitEffects);
    EXPECT_EQ(contacts().GetPaddleHit(), c.paddleEffects == 1);
  }
}

TEST_F(BallFlightTest, ANewFlightCancelsTheRunningOneWithoutAnArrival) {
  LoadAndListen();
  Fly(DestinationTargets::AI, kOpponent, 1.0f);
  RunSeconds(0.25);
  log.clear();
  Fly(DestinationTargets::FromPlayerMiddle, kFarBounce, 0.5f);
  // The cancelled flight had 0.75 s left, so two seconds are long enough for its callback to show
  // up in the log if it were still pending.
  RunSeconds(2.0);
  EXPECT_EQ(log, (std::vector<std::string>{"arrived 15", "bounce", "opponent half"}));
  ASSERT_EQ(arrivals.size(), 1u);
  EXPECT_EQ(arrivals[0].target, DestinationTargets::FromPlayerMiddle);
  ExpectVec(ball().transform().position(), kFarBounce);
  EXPECT_EQ(effects().calls().hitEffect, 2);
}

TEST_F(BallFlightTest, TheSmashReplacesTheFlightDivesLowThenFliesOffWithNoArrival) {
  LoadAndListen();
  Fly(DestinationTargets::Player, kPaddle + Vec3(0.0f, 0.0f, 5.0f), 1.0f);
  RunSeconds(0.25);
  log.clear();
  // Taken before the smash starts, because the dive's raised midpoint is computed from where the
  // ball is at that moment.
  const Vec3 from = ball().transform().position();
  ball().PlaySuperShot();
  ASSERT_EQ(ball().waypoints.size(), 2u);
  const Vec3 dive = ball().waypoints[1];
  EXPECT_EQ(dive.y, -7.0f);
  EXPECT_EQ(dive.z, 42.0f);
  EXPECT_LE(std::abs(dive.x), 8.0f);
  // The raise of 1.05 is 3.5 * 0.3, the usual height rule applied to the 0.3 s dive.
  ExpectVec(ball().waypoints[0], (from + dive) / 2.0f + Vec3(0.0f, 1.05f, 0.0f));

  // 0.3 s is 19.2 frames and is rounded up to 20. In the frame that ends the dive the ball still
  // stands on its low point, while the waypoints are already those of the fly-off.
  RunSeconds(0.3);
  ExpectVec(ball().transform().position(), dive);
  EXPECT_EQ(effects().calls().superShotSonicEffect, 1);
  EXPECT_EQ(effects().calls().hitEffect, 1);
  const Vec3 flyOff{10.0f * dive.x, 20.0f, 420.0f};
  ASSERT_EQ(ball().waypoints.size(), 2u);
  ExpectVec(ball().waypoints[1], flyOff);
  // The raise of 52.5 equals 3.5 * 15, the arc of a 15-second flight, although the ball covers
  // this path in 3 s. A dive at x 4 flies off to x 40.
  ExpectVec(ball().waypoints[0], (dive + flyOff) / 2.0f + Vec3(0.0f, 52.5f, 0.0f));

  // The fly-off takes 3 s: two thirds in, the ball is still well short of where it goes.
  RunSeconds(2.0);
  EXPECT_GT(glm::distance(ball().transform().position(), flyOff), 10.0f);
  RunSeconds(1.0);
  // The looser tolerance leaves room for float rounding, as these coordinates run into the
  // hundreds.
  ExpectVec(ball().transform().position(), flyOff, 1e-3f);
  RunSeconds(2.0);
  EXPECT_TRUE(log.empty()) << "no arrival, hit or bounce after the smash";
  EXPECT_TRUE(arrivals.empty());
  EXPECT_EQ(effects().calls().superShotSonicEffect, 1);
  EXPECT_EQ(effects().calls().hitEffect, 1);
}

// Each smash dives to a spot drawn across the table, up to 8 to either side.
TEST_F(BallFlightTest, TheSmashDivesAnywhereAcrossTheTable) {
  LoadAndListen();
  float left = 0.0f, right = 0.0f;
  // No frame runs between the calls, so each one replaces the dive before it and waypoints[1] is
  // the spot just drawn. If the draws are uniform over -8 to 8, the chance that 40 of them all
  // miss one outer quarter is 0.75^40, about one in 100,000.
  for (int i = 0; i < 40; ++i) {
    ball().PlaySuperShot();
    ASSERT_EQ(ball().waypoints.size(), 2u);
    const float x = ball().waypoints[1].x;
    EXPECT_LE(std::abs(x), 8.0f);
    left = std::min(left, x);
    right = std::max(right, x);
  }
  EXPECT_LT(left, -4.0f);
  EXPECT_GT(right, 4.0f);
}

TEST_F(BallFlightTest, AnArrivalOfTheSmashKindStartsTheSmash) {
  LoadAndListen();
  // The smash starts within the arrival itself: when the wait ends, the waypoints are already
  // those of the dive.
  FlyAndLand(DestinationTargets::SuperShot, kFarBounce, 0.25f);
  ASSERT_EQ(ball().waypoints.size(), 2u);
  EXPECT_EQ(ball().waypoints[1].y, -7.0f);
  EXPECT_EQ(ball().waypoints[1].z, 42.0f);
  RunSeconds(0.3);
  EXPECT_EQ(effects().calls().superShotSonicEffect, 1);
}

TEST_F(BallFlightTest, TheServeKeyFramesReachTheBallsEffectsAndTheServeLists) {
  LoadRally();
  int playerServes = 0;
  int opponentServes = 0;
  gsm().AfterPlayerServe([&] { ++playerServes; });
  gsm().AfterAIServe([&] { ++opponentServes; });
  BallFlyEvent& relay = *engine.scene()->FindOne<BallFlyEvent>();
  relay.BallFly();
  relay.AfterPlayerServe();
  // The second call must reach the same listener again, which shows that serve listeners stay
  // registered after they have been called.
  relay.AfterPlayerServe();
  relay.AfterAIServe();
  EXPECT_EQ(effects().calls().ballFly, 1);
  EXPECT_EQ(playerServes, 2);
  EXPECT_EQ(opponentServes, 1);
}

}  // namespace
}  // namespace testing_rally
