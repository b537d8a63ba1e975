#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::SphereCollider;
using engine::Vec3;

// Notes every trigger enter its object hears, as "<other object>/<other tag>".
class Toucher : public engine::Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    touches.push_back(other.gameObject().name() + "/" + other.gameObject().tag());
  }
  std::vector<std::string> touches;
};

enum class Shape { Box, Sphere };

// A ball (sphere, radius 0.5) and a paddle at the origin (unit box or sphere of radius 0.5).
class PhysicsTriggerTest : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    physics = &engine.AddSystem<engine::PhysicsSystem>(engine);
    const Shape shape = GetParam();
    engine.RegisterScene("court", [shape](engine::Scene& s) {
      GameObject& p = s.CreateObject("paddle");
      p.SetTag("Paddle");
      if (shape == Shape::Box) {
        p.AddComponent<BoxCollider>(Vec3(1.0f));
      } else {
        p.AddComponent<SphereCollider>(0.5f);
      }
      p.AddComponent<Toucher>();
      GameObject& b = s.CreateObject("ball");
      b.SetTag("Ball");
      b.transform().SetPosition({5, 0, 0});
      b.AddComponent<SphereCollider>(0.5f);
      b.AddComponent<Toucher>();
    });
    engine.LoadSceneNow("court");
    ball = engine.scene()->FindObject("ball");
    paddle = engine.scene()->FindObject("paddle");
    Step({5, 0, 0});
  }

  // Moves the ball and runs one frame holding exactly one fixed step.
  void Step(const Vec3& ballPosition) {
    ball->transform().SetPosition(ballPosition);
    engine.RunFrames(1, engine.time().fixedDeltaTime());
  }
  std::size_t BallTouches() const { return ball->GetComponent<Toucher>()->touches.size(); }
  std::size_t PaddleTouches() const { return paddle->GetComponent<Toucher>()->touches.size(); }

  engine::Engine engine;
  engine::PhysicsSystem* physics = nullptr;
  GameObject* ball = nullptr;
  GameObject* paddle = nullptr;
};

TEST_P(PhysicsTriggerTest, EnterIsReportedOncePerOverlapToBothObjects) {
  struct Move {
    Vec3 ball;
    std::size_t touchesSoFar;
  };
  const Move moves[] = {
      {{0.9f, 0.9f, 0.0f}, 0},  // near the corner: inside the ball's bounding box but not the ball
      {{0.95f, 0.0f, 0.0f}, 1},  // begins to overlap
      {{0.5f, 0.0f, 0.0f}, 1},   // still overlapping
      {{0.0f, 0.2f, 0.0f}, 1},  {{3.0f, 0.0f, 0.0f}, 1},  // separated
      {{0.0f, 0.0f, 0.9f}, 2},  // meets again
  };
  for (const Move& move : moves) {
    Step(move.ball);
    SCOPED_TRACE("ball at " + std::to_string(move.ball.x) + ", " + std::to_string(move.ball.y) + ", " +
                 std::to_string(move.ball.z));
    EXPECT_EQ(BallTouches(), move.touchesSoFar);
    EXPECT_EQ(PaddleTouches(), move.touchesSoFar);
  }
  EXPECT_EQ(ball->GetComponent<Toucher>()->touches.front(), "paddle/Paddle");
  EXPECT_EQ(paddle->GetComponent<Toucher>()->touches.front(), "ball/Ball");
}

TEST_P(PhysicsTriggerTest, ADisabledColliderTakesNoPartUntilEnabledAgain) {
  ball->GetComponent<SphereCollider>()->SetEnabled(false);
  Step({0, 0, 0});
  Step({0.1f, 0, 0});
  EXPECT_EQ(BallTouches(), 0u);
  EXPECT_EQ(PaddleTouches(), 0u);
  EXPECT_EQ(physics->overlapCount(), 0u);
  ball->GetComponent<SphereCollider>()->SetEnabled(true);
  Step({0.1f, 0, 0});
  EXPECT_EQ(BallTouches(), 1u) << "enabling inside the paddle is a new overlap";

  // A disabled listener does not hear, though its object's collider still reports.
  paddle->GetComponent<Toucher>()->SetEnabled(false);
  Step({4, 0, 0});
  Step({0, 0, 0});
  EXPECT_EQ(BallTouches(), 2u);
  EXPECT_EQ(PaddleTouches(), 1u);
}

TEST_P(PhysicsTriggerTest, ScaleAndCentreOffsetPlaceTheVolume) {
  paddle->transform().SetLocalScale({2, 2, 2});  // reaches 1 from its centre
  paddle->GetComponent<Collider>()->SetCenter({0, 1, 0});  // now centred at y = 2
  Step({0, 0.4f, 0});
  EXPECT_EQ(BallTouches(), 0u);
  Step({0, 0.6f, 0});
  EXPECT_EQ(BallTouches(), 1u);
  EXPECT_TRUE(physics->AreOverlapping(*ball->GetComponent<Collider>(), *paddle->GetComponent<Collider>()));
}

TEST_P(PhysicsTriggerTest, DestroyedObjectsAndReloadsLeaveNoPairsBehind) {
  Step({0, 0, 0});
  ASSERT_EQ(physics->overlapCount(), 1u);
  engine.scene()->Destroy(*paddle);
  engine.RunFrames(1, 0.001);  // too short for a fixed step: only the destruction removes the pair
  EXPECT_EQ(physics->overlapCount(), 0u);

  engine.LoadSceneNow("court");
  ball = engine.scene()->FindObject("ball");
  paddle = engine.scene()->FindObject("paddle");
  Step({0, 0, 0});
  EXPECT_EQ(BallTouches(), 1u) << "the new scene's pair is new";
  engine.LoadSceneNow("court");
  EXPECT_EQ(physics->overlapCount(), 0u);
}

std::string PairName(const ::testing::TestParamInfo<Shape>& shape) {
  return shape.param == Shape::Box ? "SphereBox" : "SphereSphere";
}
INSTANTIATE_TEST_SUITE_P(Collider, PhysicsTriggerTest, ::testing::Values(Shape::Box, Shape::Sphere), PairName);

}  // namespace

// Reports follow the scene's order of objects and components, whatever order the colliders became
// live in, and only live colliders are listed.
TEST(PhysicsColliderList, ReportsFollowSceneOrderNotTheOrderCollidersCameAlive) {
  engine::Engine engine;
  engine::PhysicsSystem& physics = engine.AddSystem<engine::PhysicsSystem>(engine);
  std::vector<std::string> heard;
  struct Ear : engine::Component {
    explicit Ear(std::vector<std::string>& into) : log(&into) {}
    void OnTriggerEnter(Collider& other) override {
      log->push_back(gameObject().name() + "<" + other.gameObject().name());
    }
    std::vector<std::string>* log;
  };
  engine.RegisterScene("pile", [&heard](engine::Scene& s) {
    for (const char* name : {"a", "b", "c"}) {
      GameObject& o = s.CreateObject(name);
      o.AddComponent<Ear>(heard);
      o.AddComponent<SphereCollider>(0.5f).SetEnabled(false);
    }
  });
  engine.LoadSceneNow("pile");
  EXPECT_EQ(physics.colliderCount(), 0u);
  for (const char* name : {"c", "a", "b"})
    engine.scene()->FindObject(name)->GetComponent<SphereCollider>()->SetEnabled(true);
  // A copy made during play joins the list too, after the objects made before it.
  engine.scene()->Instantiate(*engine.scene()->FindObject("a")).SetName("d");
  EXPECT_EQ(physics.colliderCount(), 4u);
  engine.RunFrames(1, engine.time().fixedDeltaTime());
  const std::vector<std::string> expected = {"a<b", "b<a", "a<c", "c<a", "a<d", "d<a",
                                             "b<c", "c<b", "b<d", "d<b", "c<d", "d<c"};
  EXPECT_EQ(heard, expected);
  engine.scene()->Destroy(*engine.scene()->FindObject("b"));
  engine.RunFrames(1, 0.001);
  EXPECT_EQ(physics.colliderCount(), 3u);
  EXPECT_EQ(physics.overlapCount(), 3u) << "the pairs with b are gone, the others last";
}
