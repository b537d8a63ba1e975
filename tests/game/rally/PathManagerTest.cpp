// The court waypoints: the layout of an exchange from the paddle x and the opponent x, the draw
// of those two from the run's random source, and the miss points behind the players.
#include "rally/PathManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/base/Random.h"
#include "rally/GameData.h"
#include "rally/GameSettings.h"
#include "rally/GlobalInfo.h"

namespace {

using engine::Vec3;

// A court with the markers at depths 0 (paddle), 10 (bounce on the player's half), 30 (bounce
// on the opponent's half) and 40 (opponent), each at its own height.
class PathManagerTest : public ::testing::Test {
 protected:
  // Runs once before each test, and the marker death test calls it again for every case to rebuild
  // the court with another field unset. The saved opponent x is static and outlives a test, so it
  // is reset here.
  void SetUp() override {
    GlobalInfo::savedAIDestination = 0.0f;
    engine.RegisterScene("court", [this](engine::Scene& s) {
      // The settings keep a pointer to the fixture's gameData, so a test can change ballHitXRange
      // after the scene has been loaded.
      s.CreateObject("settings").AddComponent<GameSettings>().gameData = &gameData;
      auto& path = s.CreateObject("path").AddComponent<PathManager>();
      auto marker = [&s](const char* name, Vec3 at) {
        engine::Transform& t = s.CreateObject(name).transform();
        t.SetPosition(at);
        return &t;
      };
      path.paddlePoint = marker("paddlePoint", {0.0f, 1.0f, 0.0f});
      path.fromAIMidPoint = marker("fromAIMidPoint", {0.0f, 0.5f, 10.0f});
      path.fromPaddleMidPoint = marker("fromPaddleMidPoint", {0.0f, 0.6f, 30.0f});
      path.AIPoint = marker("AIPoint", {0.0f, 1.2f, 40.0f});
      // Comes after the assignments above, otherwise they would fill the field again. The function
      // returns the address of the chosen field, and the dereference clears the field itself.
      if (unsetMarker) *unsetMarker(path) = nullptr;
    });
    engine.LoadSceneNow("court");
    engine.RunFrames(1);
  }

  // Looked up on each call, so after a repeated SetUp it returns the manager of the newly loaded
  // court.
  PathManager& path() const { return *engine.scene()->FindOne<PathManager>(); }
  engine::Transform& marker(const char* name) const { return engine.scene()->FindObject(name)->transform(); }

  Halvex::GameData gameData;
  // Picks the marker field to leave unset, for the set-up error cases.
  engine::Transform** (*unsetMarker)(PathManager&) = nullptr;
  // Declared after gameData and therefore destroyed before it, so the scene's pointer to the data
  // does not outlive what it points to.
  engine::Engine engine;
};

void ExpectVec(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(PathManagerTest, EveryWaypointIsAtTheOriginUntilTheFirstExchangeIsLaidOut) {
  for (const Vec3& point : {path().GetPaddlePoint(), path().GetAIPoint(), path().GetPaddleFloorMidPoint(),
                            path().GetFromAIMidPoint(), path().savedFloorFromPlayerWaypoint})
    ExpectVec(point, Vec3(0.0f));
}

TEST_F(PathManagerTest, BouncesLieOnTheLineFromHitterToReceiver) {
  struct Case {
    float previousPaddleX, paddleX, opponentX;
    float opponentBounceX, playerBounceX;
  };
  // The first row is the worked example of the court; then each bounce where its hitter's and
  // receiver's x meet, and a straight rally down the middle.
  const Case cases[] = {
      {2.0f, 4.0f, -6.0f, -4.0f, 1.5f},
      {3.0f, -1.0f, 3.0f, 3.0f, 0.0f},
      {-5.0f, 7.0f, 7.0f, 4.0f, 7.0f},
      {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "q " << c.previousPaddleX << " p " << c.paddleX << " a " << c.opponentX);
    // This call serves to leave previousPaddleX behind as the point the next exchange starts from;
    // its opponent x of 9 must not show in the second layout. In the first row the ball leaves
    // from 2 for -6 and bounces at 2 + (-8) * 30 / 40 = -4, then returns from -6 to 4 and bounces
    // at 4 + (-10) * 10 / 40 = 1.5.
    path().SetupWholePath(c.previousPaddleX, 9.0f);
    path().SetupWholePath(c.paddleX, c.opponentX);
    ExpectVec(path().GetPaddleFloorMidPoint(), {c.opponentBounceX, 0.6f, 30.0f});
    ExpectVec(path().savedFloorFromPlayerWaypoint, path().GetPaddleFloorMidPoint());
    ExpectVec(path().GetAIPoint(), {c.opponentX, 1.2f, 40.0f});
    ExpectVec(path().GetFromAIMidPoint(), {c.playerBounceX, 0.5f, 10.0f});
    ExpectVec(path().GetPaddlePoint(), {c.paddleX, 1.0f, 0.0f});
    EXPECT_EQ(GlobalInfo::GetBallPaddleDestination(), c.opponentX);
  }
}

TEST_F(PathManagerTest, TheFirstExchangeLeavesFromTheCentreLine) {
  path().SetupWholePath(4.0f, -8.0f);
  // q is 0 on the first call: -8 * 30 / 40.
  EXPECT_FLOAT_EQ(path().GetPaddleFloorMidPoint().x, -6.0f);
}

TEST_F(PathManagerTest, MarkersAreReadAsWorldPositionsAtEveryCall) {
  path().SetupWholePath(1.0f, 1.0f);
  // The opponent's marker moves back and up under a parent; the paddle's marker moves up.
  engine::Transform& stand = engine.scene()->CreateObject("stand").transform();
  // The opponent's marker ends up at world (5, 2.5, 50). Its height and depth appear in the
  // waypoint, but its x of 5 does not: a waypoint's x comes from the call's arguments.
  stand.SetPosition({5.0f, 2.0f, 40.0f});
  marker("AIPoint").SetParent(&stand, false);
  marker("AIPoint").SetLocalPosition({0.0f, 0.5f, 10.0f});
  marker("paddlePoint").SetPosition({0.0f, 3.0f, 0.0f});
  path().SetupWholePath(2.0f, -2.0f);
  ExpectVec(path().GetAIPoint(), {-2.0f, 2.5f, 50.0f});
  ExpectVec(path().GetPaddlePoint(), {2.0f, 3.0f, 0.0f});
  // Depth span 50: 1 + (-3) * 30 / 50 and 2 + (-4) * 10 / 50.
  EXPECT_FLOAT_EQ(path().GetPaddleFloorMidPoint().x, 1.0f - 1.8f);
  EXPECT_FLOAT_EQ(path().GetFromAIMidPoint().x, 2.0f - 0.8f);
}

TEST_F(PathManagerTest, MissPointsLieBehindTheHitterTenUnitsTowardTheCentre) {
  struct Case {
    float x, missX;
  };
  // A positive x moves 10 to the left, zero or a negative x 10 to the right, so 0.5 gives -9.5 and
  // 0 gives 10. Beyond about 5 the point stays on the hitter's side, as 12 gives 2. The depths lie
  // 300 behind each player: 0 - 300 and 40 + 300.
  const Case cases[] = {{0.0f, 10.0f}, {0.5f, -9.5f}, {-3.0f, 7.0f}, {12.0f, 2.0f}, {-10.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x);
    path().SetupWholePath(c.x, c.x);
    ExpectVec(path().GetPlayerMissShot(), {c.missX, 1.0f, -300.0f});
    ExpectVec(path().GetAIMissShot(), {c.missX, 1.2f, 340.0f});
  }
}

TEST_F(PathManagerTest, TheDrawTakesThePaddleFirstThenTheOpponentFromTheRunsRandomSource) {
  gameData.ballHitXRange = 4.5f;
  for (std::uint64_t seed : {1u, 7u, 2024u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    engine.random().Seed(seed);
    // A second generator with the same seed repeats the run's draws. The values match exactly if
    // the paddle is drawn first and nothing else is drawn in between; swapped draws would give
    // other numbers.
    engine::Random replay(seed);
    // Must be read before the draw, which replaces it. It is 0 for the first seed and the previous
    // seed's paddle x afterwards.
    const float previousPaddleX = path().GetPaddlePoint().x;
    const Vec3 bounce = path().GetAndStupPlayerFromMidPoint();
    const float paddleX = replay.Range(-4.5f, 4.5f);
    const float opponentX = replay.Range(-10.0f, 10.0f);
    EXPECT_EQ(path().GetPaddlePoint().x, paddleX);
    EXPECT_EQ(path().GetAIPoint().x, opponentX);
    EXPECT_EQ(GlobalInfo::savedAIDestination, opponentX);
    EXPECT_NEAR(bounce.x, previousPaddleX + (opponentX - previousPaddleX) * 0.75f, 1e-5f);
    ExpectVec(bounce, path().GetPaddleFloorMidPoint());
  }
}

TEST_F(PathManagerTest, EachCallDrawsAnewAndLeavesFromTheLastPaddlePoint) {
  std::set<float> paddleXs;
  for (int i = 0; i < 20; ++i) {
    const float previousPaddleX = path().GetPaddlePoint().x;
    const float bounceX = path().GetAndStupPlayerFromMidPoint().x;
    const float paddleX = path().GetPaddlePoint().x;
    const float opponentX = path().GetAIPoint().x;
    EXPECT_LE(std::abs(paddleX), gameData.ballHitXRange);
    EXPECT_LE(std::abs(opponentX), 10.0f);
    EXPECT_NEAR(bounceX, previousPaddleX + (opponentX - previousPaddleX) * 0.75f, 1e-5f);
    paddleXs.insert(paddleX);
  }
  // Asks for more than 15 different values out of 20, which leaves room for a few repeats while a
  // draw that is reused would fail.
  EXPECT_GT(paddleXs.size(), 15u);
}

TEST_F(PathManagerTest, WithNoHitRangeThePaddleStaysOnTheCentreLine) {
  gameData.ballHitXRange = 0.0f;
  std::set<float> opponentXs;
  for (int i = 0; i < 10; ++i) {
    path().SetupWholePath();
    EXPECT_EQ(path().GetPaddlePoint().x, 0.0f);
    opponentXs.insert(path().GetAIPoint().x);
  }
  EXPECT_GT(opponentXs.size(), 5u) << "the opponent is still drawn";
}

using PathManagerDeathTest = PathManagerTest;

// gtest runs suites whose names end in DeathTest ahead of the others, which is why the fixture has
// this second name.
TEST_F(PathManagerDeathTest, AnUnsetMarkerStopsTheGameNamingIt) {
  struct Case {
    engine::Transform** (*field)(PathManager&);
    const char* name;
  };
  const Case cases[] = {
      {[](PathManager& p) { return &p.paddlePoint; }, "PathManager.paddlePoint not set"},
      {[](PathManager& p) { return &p.fromPaddleMidPoint; }, "PathManager.fromPaddleMidPoint not set"},
      {[](PathManager& p) { return &p.fromAIMidPoint; }, "PathManager.fromAIMidPoint not set"},
      {[](PathManager& p) { return &p.AIPoint; }, "PathManager.AIPoint not set"},
  };
  for (const Case& c : cases) {
    unsetMarker = c.field;
    SetUp();
    // The call dies in a child process, so the loop goes on with the next field. The name is
    // matched as a regular expression against the error output.
    EXPECT_DEATH(path().SetupWholePath(), c.name);
  }
}

TEST_F(PathManagerDeathTest, MarkersAtOneDepthStopTheGame) {
  // Puts the opponent at the paddle's depth of 0. The distance between the two is the divisor for
  // placing the bounces, so a span of zero has to be refused.
  marker("AIPoint").SetPosition({0.0f, 1.0f, 0.0f});
  EXPECT_DEATH(path().SetupWholePath(), "same depth");
}

}  // namespace
