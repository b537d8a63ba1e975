/*
 * Runs tweens on the objects of a small scene, frame by frame under the real engine, and checks
 * where the values stand, which callbacks ran and how many tweens are left. Each test starts its
 * tweens through the system, chains their settings, then lets the engine's frames step them.
 * Durations are counted in frames of 1/60 s, so many tests stop one frame before a tween is due
 * and then run that last frame. Values on the way are compared with a tolerance, most ends
 * exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/TweenSystem.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::Engine;
using engine::GameObject;
using engine::LoopType;
using engine::Scene;
using engine::Transform;
using engine::TweenSystem;
using engine::Vec3;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Stand-ins with the colour methods of a sprite renderer and of a material.
struct FakeSprite {
  Color color() const { return c; }
  void SetColor(const Color& value) { c = value; }
  Color c{0.2f, 0.4f, 0.6f, 1.0f};
};

struct FakeMaterial {
  // at() throws for a property the material does not have, so a fade that reads a wrong name fails
  // the test instead of making a new colour.
  Color GetColor(const std::string& property) const { return colors.at(property); }
  void SetColor(const std::string& property, const Color& value) { colors[property] = value; }
  std::map<std::string, Color> colors{{"_TintColor", {1.0f, 0.5f, 0.0f, 0.5f}}, {"_Color", {0.1f, 0.1f, 0.1f, 1.0f}}};
};

// A component whose memory goes with its object: a tween writing to it after the object is
// freed is a use after free.
class Glow : public engine::Component {
 public:
  float level = 0.0f;
};

// A table with a ball and a paddle; frames are 1/60 s, so 60 frames make one second.
class TweenTest : public ::testing::Test {
 protected:
  // The system is added before the scene loads, and the scene is loaded at once rather than in a
  // later frame, so both lookups below already find their objects.
  void SetUp() override {
    tweens = &engine.AddSystem<TweenSystem>();
    engine.RegisterScene("table", [](Scene& s) {
      s.CreateObject("ball").AddComponent<Glow>();
      s.CreateObject("paddle");
    });
    engine.LoadSceneNow("table");
    ball = &engine.scene()->FindObject("ball")->transform();
    paddle = &engine.scene()->FindObject("paddle")->transform();
  }

  Engine engine;
  TweenSystem* tweens = nullptr;
  // Borrowed from the scene: these pointers hold only until their object is destroyed or the scene
  // is loaded again.
  Transform* ball = nullptr;
  Transform* paddle = nullptr;
};

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensWhileIndependentOnesGoOn) {
  EXPECT_EQ(engine.GetSystem<TweenSystem>(), tweens);
  bool ballDone = false;
  tweens->MoveTo(*ball, {6, 0, 0}, 1.0).SetEase(Ease::Linear).OnComplete([&] { ballDone = true; });
  tweens->MoveTo(*paddle, {6, 0, 0}, 1.0).SetEase(Ease::Linear).SetIndependentUpdate(true);
  engine.RunFrames(15);
  // 15 of 60 frames at linear ease is a quarter of the way: 6 * 0.25 = 1.5.
  ExpectNear(ball->position(), {1.5f, 0, 0});
  ExpectNear(paddle->position(), {1.5f, 0, 0});

  engine.time().SetTimeScale(0.0);
  engine.RunFrames(30);
  ExpectNear(ball->position(), {1.5f, 0, 0});
  // The paddle has now run 45 frames of real time, 6 * 0.75 = 4.5, while the ball still stands at
  // its 15.
  ExpectNear(paddle->position(), {4.5f, 0, 0});

  engine.time().SetTimeScale(1.0);
  // The frozen frames do not count for the ball: 15 + 44 is 59 frames of its 60, so it completes
  // in the next one.
  engine.RunFrames(44);
  EXPECT_FALSE(ballDone);
  engine.RunFrames(1);
  EXPECT_TRUE(ballDone);
  EXPECT_EQ(ball->position(), Vec3(6, 0, 0));
  EXPECT_EQ(tweens->Count(), 0);
}

TEST_F(TweenTest, KillByIdStopsWithoutCompletingAndSparesOtherIdsAndLaterTweens) {
  int completed = 0;
  tweens->MoveTo(*ball, {6, 0, 0}, 1.0).SetEase(Ease::Linear).SetId("BallAnimation").OnComplete([&] { ++completed; });
  // The two callbacks add different amounts, so the sum tells which of them ran: 10 means the
  // pulse once and the move not at all.
  tweens->ScaleTo(*ball, 2.0f, 0.5).SetEase(Ease::Linear).SetId("Pulse").OnComplete([&] { completed += 10; });
  engine.RunFrames(15);
  EXPECT_EQ(tweens->Kill("BallAnimation"), 1);
  EXPECT_FALSE(tweens->IsRunning("BallAnimation"));
  EXPECT_TRUE(tweens->IsRunning("Pulse"));
  engine.RunFrames(60);
  ExpectNear(ball->position(), {1.5f, 0, 0});  // left where it was
  EXPECT_EQ(completed, 10);                    // only the pulse completed
  EXPECT_EQ(tweens->Kill("BallAnimation"), 0);
}

TEST_F(TweenTest, CompletionCallbacksMayKillAndRestartTheSameId) {
  // A rally: a flight is a move and an endless spin under the ball's id. Each landing kills
  // what still runs under that id (the spin) and serves the next flight under the same id;
  // neither the kill nor the end of the old flight may touch the new one.
  int landings = 0;
  // Declared ahead of its body because fly passes it on and it calls fly in turn; it must be
  // filled in before the first flight starts.
  std::function<void()> land;
  auto fly = [&](const Vec3& target) {
    tweens->MoveTo(*ball, target, 0.5).SetEase(Ease::Linear).SetId("BallAnimation").OnComplete(land);
    tweens->RotateBy(*ball, {0, 0, 360}, 0.2).SetLoops(-1, LoopType::Incremental).SetId("BallAnimation");
  };
  land = [&] {
    ++landings;
    // Just one is killed, the spin: the move whose callback is running no longer counts as a tween
    // under the id.
    EXPECT_EQ(tweens->Kill("BallAnimation"), 1);
    // The first landing sends the ball back to the origin, the second to x = 4 again, and the
    // third starts nothing, which ends the rally.
    if (landings < 3) fly(landings % 2 == 1 ? Vec3(0, 0, 0) : Vec3(4, 0, 0));
  };
  fly({4, 0, 0});
  // Listed after the first flight, it must not miss a step while flights end and start.
  tweens->MoveTo(*paddle, {0, 3, 0}, 1.5).SetEase(Ease::Linear);

  engine.RunFrames(30);
  EXPECT_EQ(landings, 1);
  EXPECT_EQ(ball->position(), Vec3(4, 0, 0));
  // The new move, the new spin and the paddle's move.
  EXPECT_EQ(tweens->Count(), 3);
  // The return flight started inside frame 30, so its half-way point is 15 frames later.
  engine.RunFrames(15);
  ExpectNear(ball->position(), {2, 0, 0});
  ExpectNear(paddle->position(), {0, 1.5f, 0});
  engine.RunFrames(15);
  EXPECT_EQ(landings, 2);
  engine.RunFrames(30);
  EXPECT_EQ(landings, 3);
  EXPECT_EQ(ball->position(), Vec3(4, 0, 0));
  // The third landing comes at frame 90, where the paddle's 1.5 s end too, and its kill took the
  // last spin.
  EXPECT_EQ(tweens->Count(), 0);
}

TEST_F(TweenTest, PathFlightStartsWhereTheBallIsPassesEachWaypointAndLandsOnTimeAtConstantSpeed) {
  const Vec3 start(-1.0f, 0.2f, -1.5f);
  ball->SetPosition(start);
  // A short rise to the raised midpoint, then a long drop: uneven segments in all three axes.
  const std::vector<Vec3> waypoints{{-0.8f, 0.6f, -1.2f}, {1.2f, 0.1f, 1.4f}};
  bool landed = false;
  tweens->MovePath(*ball, waypoints, 1.0).SetEase(Ease::Linear).SetResolution(10).OnComplete([&] { landed = true; });

  std::vector<Vec3> trail{start};
  for (int frame = 1; frame <= 60; ++frame) {
    // Looked at before each frame runs, so the landing can only come in the 60th.
    EXPECT_FALSE(landed) << "landed early, before frame " << frame;
    engine.RunFrames(1);
    trail.push_back(ball->position());
  }
  EXPECT_TRUE(landed);
  EXPECT_EQ(trail.back(), waypoints.back()) << "lands exactly on the last waypoint";

  // A second path from the same start, waypoints and resolution as the tween's, to measure the
  // flight against.
  engine::CatmullRomPath path;
  path.Build(start, waypoints, 10);
  const float step = path.length() / 60.0f;
  std::vector<float> steps;
  for (std::size_t i = 1; i < trail.size(); ++i) steps.push_back(glm::distance(trail[i - 1], trail[i]));
  const auto [shortest, longest] = std::minmax_element(steps.begin(), steps.end());
  // Spaced by arc length, every frame covers about the same distance (within 10%: the steps are
  // chords of a bend); spaced by spline parameter, these steps differ by a factor of four.
  EXPECT_NEAR(*shortest, step, 0.1f * step);
  EXPECT_NEAR(*longest, step, 0.1f * step);
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    SCOPED_TRACE(i);
    float nearest = 1e9f;
    for (const Vec3& p : trail) nearest = std::min(nearest, glm::distance(p, waypoints[i]));
    // The ball is seen once a frame and may pass a waypoint between two frames, but then the
    // nearer of them is at most about half a step away.
    EXPECT_LE(nearest, 0.5f * step + 1e-4f);
    // Point 0 of the path is the start, so waypoint i is point i + 1; its length over the whole
    // length is the fraction PointAt takes.
    ExpectNear(path.PointAt(path.LengthTo(i + 1) / path.length()), waypoints[i]);
  }
}

// The flight that ends hands its tween to the flight its callback starts: none of the old
// settings may carry over.
TEST_F(TweenTest, AFlightStartedAsTheLastOneLandsKeepsNoneOfItsSettings) {
  int firstLandings = 0;
  bool secondLanded = false;
  tweens->MovePath(*ball, {{0, 1, 0}, {1, 0, 0}}, 0.5)
      .SetId("first")
      .SetDelay(0.25)
      .SetLoops(2, LoopType::Incremental)
      .SetResolution(3)
      .SetEase(Ease::Linear)
      .OnComplete([&] {
        ++firstLandings;
        tweens->MovePath(*ball, {{3, 1, 0}, {4, 0, 0}}, 0.5).SetEase(Ease::Linear).OnComplete([&] {
          secondLanded = true;
        });
      });
  // 15 frames of delay and 2 * 30 of flight make 75.
  engine.RunFrames(75);  // the delay, then two loops
  ASSERT_EQ(firstLandings, 1);
  // The first loop moves the ball by (1, 0, 0), and the incremental second one goes on from there
  // by the same amount to x = 2.
  EXPECT_EQ(ball->position(), Vec3(2, 0, 0));
  EXPECT_FALSE(tweens->IsRunning("first"));
  engine.RunFrames(1);
  EXPECT_NE(ball->position(), Vec3(2, 0, 0)) << "no delay carried over";
  // With the frame before and the one after, this makes the 30 frames of a single 0.5 s loop.
  engine.RunFrames(28);
  EXPECT_FALSE(secondLanded);
  engine.RunFrames(1);
  EXPECT_TRUE(secondLanded) << "one loop, in its own duration";
  EXPECT_EQ(ball->position(), Vec3(4, 0, 0));
  EXPECT_EQ(firstLandings, 1);
  EXPECT_EQ(tweens->Count(), 0);
}

TEST_F(TweenTest, ADelayedTweenStartsFromWhereItsTargetIsWhenTheDelayEnds) {
  tweens->MovePath(*ball, {{1, 1, 0}, {2, 0, 0}}, 0.5).SetDelay(0.25).SetEase(Ease::Linear);
  engine.RunFrames(10);
  ball->SetPosition({-2, 0, 3});  // moved while the tween waits
  // 10 + 5 frames are the whole 0.25 s delay; the first write comes in the frame after it.
  engine.RunFrames(5);
  EXPECT_EQ(ball->position(), Vec3(-2, 0, 3)) << "a waiting tween writes nothing";
  engine.RunFrames(1);
  // The tolerance leaves room for one frame of flight, yet a start taken when the tween was made,
  // at the origin, would be off by about 2 in x and 3 in z.
  ExpectNear(ball->position(), {-2, 0, 3}, 0.5f);
  engine.RunFrames(28);
  EXPECT_EQ(tweens->Count(), 1);
  engine.RunFrames(1);
  EXPECT_EQ(ball->position(), Vec3(2, 0, 0));
  EXPECT_EQ(tweens->Count(), 0);
}

TEST_F(TweenTest, InOutSineMoveIsAtItsMidpointAtHalfItsDuration) {
  ball->SetPosition({1, 1, 1});
  tweens->MoveTo(*ball, {3, 5, -5}, 1.0).SetEase(Ease::InOutSine);
  engine.RunFrames(15);
  const float quarter = engine::Evaluate(Ease::InOutSine, 0.25f);
  // Linear ease would give 0.25 here, so this bound makes sure the position below tells the two
  // curves apart.
  EXPECT_LT(quarter, 0.2f);
  // (2, 4, -6) is the way from start to target; at about 0.146 of it, x is near 1.29.
  ExpectNear(ball->position(), Vec3(1, 1, 1) + quarter * Vec3(2, 4, -6));
  engine.RunFrames(15);
  ExpectNear(ball->position(), {2, 3, -2});
}

TEST_F(TweenTest, EachTransformTweenEndsExactlyOnItsTarget) {
  struct Case {
    const char* name;
    std::function<void(TweenSystem&, Transform&)> start;
    Vec3 position, scale, euler;
  };
  // Many of these values have no exact binary form, so adding up steps could miss the target by a
  // last bit; the exact comparisons below need the end itself to be written.
  const Vec3 p0(0.4f, 0.5f, -0.3f), s0(1.0f), r0(5.0f, 10.0f, 15.0f);
  const std::vector<Case> cases{
      {"move",
       [](TweenSystem& t, Transform& b) {
         t.MoveTo(b, {1.1f, -2.3f, 0.7f}, 0.3);
       },
       {1.1f, -2.3f, 0.7f},
       s0,
       r0},
      {"uniform scale", [](TweenSystem& t, Transform& b) { t.ScaleTo(b, 0.3f, 0.3); }, p0, Vec3(0.3f), r0},
      {"scale vector",
       [](TweenSystem& t, Transform& b) {
         t.ScaleTo(b, {0.1f, 2.7f, 1.3f}, 0.3);
       },
       p0,
       {0.1f, 2.7f, 1.3f},
       r0},
      {"scale axes side by side",
       [](TweenSystem& t, Transform& b) {
         // Both write to the same scale, so each must leave the other's axis alone; this one goes
         // on for 0.1 s after the X tween has ended, and Z stays at 1.
         t.ScaleAxisTo(b, TweenSystem::Axis::Y, 2.7f, 0.3).SetEase(Ease::InOutElastic);
         t.ScaleAxisTo(b, TweenSystem::Axis::X, 0.5f, 0.2);
       },
       p0,
       {0.5f, 2.7f, 1.0f},
       r0},
      {"rotate by",
       [](TweenSystem& t, Transform& b) {
         t.RotateBy(b, {10, 20, 30}, 0.3);
       },
       p0,
       s0,
       {15, 30, 45}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case leaves the ball changed, so all three values are set again before the next begins.
    ball->SetPosition(p0);
    ball->SetLocalScale(s0);
    ball->SetLocalEulerAngles(r0);
    c.start(*tweens, *ball);
    // 0.3 s is 18 frames, the longest duration among the cases.
    engine.RunFrames(18);
    EXPECT_EQ(tweens->Count(), 0);
    EXPECT_EQ(ball->position(), c.position);
    EXPECT_EQ(ball->localScale(), c.scale);
    EXPECT_EQ(ball->localEulerAngles(), c.euler);
  }
}

TEST_F(TweenTest, IncrementalRotationLoopsKeepTurningWhileRestartLoopsRepeat) {
  struct Case {
    LoopType type;
    int frames;
    float degrees;  // expected yaw, modulo 360
  };
  const Case cases[] = {
      {LoopType::Restart, 90, 45},       {LoopType::Restart, 210, 45},       {LoopType::Incremental, 90, 135},
      {LoopType::Incremental, 210, 315}, {LoopType::Incremental, 6090, 135},  // a hundred loops on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    // The last case's tween is endless and would go on turning the ball together with the new one.
    tweens->KillAll();
    ball->SetLocalEulerAngles({0, 0, 0});
    // Half-way through a loop the yaw is 45: after 90 frames Restart shows just that, Incremental
    // 90 + 45 = 135. After 6090 frames, 101 loops and a half, it is 9135 degrees, which is 25 full
    // turns and 135.
    tweens->RotateBy(*ball, {0, 90, 0}, 1.0).SetEase(Ease::Linear).SetLoops(-1, c.type);
    engine.RunFrames(c.frames);
    // Adding a turn first brings a yaw given as a negative angle into 0..360: -45 becomes 315,
    // while 135 stays 135 after fmod.
    const float yaw = std::fmod(ball->localEulerAngles().y + 360.0f, 360.0f);
    EXPECT_NEAR(yaw, c.degrees, 0.01f);
    EXPECT_EQ(tweens->Count(), 1) << "endless loops never complete";
  }
}

TEST_F(TweenTest, ZeroDurationTweenSetsItsEndAtOnceAndCompletesInTheNextAnimateStep) {
  int done = 0;
  bool killedDone = false;
  // Endless loops of no length could neither end nor advance, so this one must complete once in
  // spite of SetLoops(-1).
  tweens->ScaleTo(*ball, 3.0f, 0.0).SetId("pop").SetLoops(-1).OnComplete([&] { ++done; });
  tweens->MoveTo(*paddle, {1, 2, 3}, 0.0).SetId("snap").OnComplete([&] { killedDone = true; });
  // No frame has run yet: the values are written when the tween is started, the callbacks wait for
  // a step.
  EXPECT_EQ(ball->localScale(), Vec3(3.0f));
  EXPECT_EQ(paddle->position(), Vec3(1, 2, 3));
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(tweens->IsRunning("pop"));
  // Killed between its write and its completion, this tween keeps the position it set but never
  // calls back.
  tweens->Kill("snap");

  engine.RunFrames(1);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(tweens->IsRunning("pop"));
  engine.RunFrames(5);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(killedDone);
  EXPECT_EQ(tweens->Count(), 0);
}

TEST_F(TweenTest, AlphaFadesOfSpriteAndMaterialLeaveTheColourAlone) {
  FakeSprite sprite;
  FakeMaterial material;
  // The sprite and material are plain locals, so a scene object is named as the owner of their
  // tweens.
  GameObject& owner = paddle->gameObject();
  tweens->FadeTo(owner, sprite, 0.0f, 0.5).SetEase(Ease::Linear);
  tweens->FadeTo(owner, material, "_TintColor", 1.0f, 0.5).SetEase(Ease::Linear);
  engine.RunFrames(15);
  // Half-way, the sprite's alpha has gone from 1 to 0.5 and the material's from 0.5 to 0.75.
  EXPECT_NEAR(sprite.c.a, 0.5f, 1e-5f);
  EXPECT_NEAR(material.colors["_TintColor"].a, 0.75f, 1e-5f);
  engine.RunFrames(15);
  EXPECT_EQ(sprite.c, (Color{0.2f, 0.4f, 0.6f, 0.0f}));
  EXPECT_EQ(material.colors["_TintColor"], (Color{1.0f, 0.5f, 0.0f, 1.0f}));
  EXPECT_EQ(material.colors["_Color"], (Color{0.1f, 0.1f, 0.1f, 1.0f}));
}

TEST_F(TweenTest, TweensOfADestroyedObjectAreDroppedWithoutCompletingAndAReloadDropsAll) {
  GameObject& ballObject = ball->gameObject();
  Glow& glow = *ballObject.GetComponent<Glow>();
  bool completed = false;
  tweens->MovePath(*ball, {{0, 1, 0}, {1, 0, 0}}, 1.0).OnComplete([&] { completed = true; });
  // The getter and setter hold a reference into the ball's component; naming the ball as owner is
  // what lets the system drop this tween with it.
  tweens
      ->To(
          ballObject, [&glow] { return glow.level; }, [&glow](float v) { glow.level = v; }, 1.0f, 1.0)
      .SetIndependentUpdate(true);
  tweens->RotateBy(*paddle, {0, 0, 90}, 1.0).SetLoops(-1, LoopType::Incremental);
  engine.RunFrames(10);
  engine.scene()->Destroy(ballObject);
  engine.RunFrames(1);  // freed at the end of this frame
  EXPECT_EQ(engine.scene()->FindObject("ball"), nullptr);
  // Only the paddle's endless spin is left, so dropping the ball's two tweens spared those of
  // other objects.
  EXPECT_EQ(tweens->Count(), 1);
  engine.RunFrames(60);  // stepping a dropped tween would write to freed memory
  EXPECT_FALSE(completed);
  EXPECT_EQ(tweens->Count(), 1);

  // This load takes effect in the frame that follows; even the endless spin goes with the old
  // scene, and ball and paddle must not be used after it.
  engine.LoadScene("table");
  engine.RunFrames(1);
  EXPECT_EQ(tweens->Count(), 0);
}

TEST_F(TweenTest, BadTweenDataWarnsAndCarriesOn) {
  // In place before the tween is made, so that warnings given while its settings are chained are
  // caught too.
  engine::LogCapture log;
  ball->SetPosition({1, 2, 3});
  bool done = false;
  // Three faults in one chain, an empty path, no loops and no resolution, give one warning each;
  // the tween still lasts its 12 frames, completes and leaves the ball in place.
  tweens->MovePath(*ball, {}, 0.2).SetLoops(0).SetResolution(0).OnComplete([&] { done = true; });
  engine.RunFrames(12);
  EXPECT_TRUE(done);
  EXPECT_EQ(ball->position(), Vec3(1, 2, 3));
  ASSERT_EQ(log.Warnings().size(), 3u);
  // Each warning has to name the object, so that whoever reads the log can find the tween it is
  // about.
  for (const std::string& line : log.Warnings()) EXPECT_NE(line.find("'ball'"), std::string::npos) << line;
}

}  // namespace
