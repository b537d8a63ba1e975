/*
 * Checks how transforms combine along a parent chain, and how Euler angles convert to quaternions
 * and back. The fixture loads an empty scene, and the tests build small trees in it through Make,
 * change a local or world value on one transform and read the effect on that one or another. The
 * longest test compares the engine's world matrices with ones multiplied afresh from local values,
 * after a list of changes that build on one another.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"

namespace {

using engine::Vec3;

// Angles are compared as plain numbers here, within 1e-4: 360 against 0 fails although the turn is
// the same.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4);
  EXPECT_NEAR(actual.y, expected.y, 1e-4);
  EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

class TransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Make dereferences engine.scene(), so a scene has to be registered and loaded before a test
    // body runs.
    engine.RegisterScene("s", [](engine::Scene&) {});
    engine.LoadSceneNow("s");
  }
  engine::Transform& Make(const char* name, engine::Transform* parent = nullptr) {
    return engine.scene()->CreateObject(name, parent).transform();
  }
  engine::Engine engine;
};

TEST_F(TransformTest, WorldValuesComposeThroughTheParentChain) {
  auto& parent = Make("parent");
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  auto& child = Make("child", &parent);
  child.SetLocalPosition({0, 0, 1});
  // Yaw 90 turns +z to +x; scale 2 doubles the offset.
  ExpectNear(child.position(), {12, 0, 0});
  ExpectNear(child.eulerAngles(), {0, 90, 0});
  // Worked backwards: (10, 0, -4) less the parent's (10, 0, 0) is (0, 0, -4); undoing the yaw of
  // 90 gives (4, 0, 0), and undoing the scale of 2 gives (2, 0, 0).
  child.SetPosition({10, 0, -4});
  ExpectNear(child.localPosition(), {2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementUnlessAskedNotTo) {
  auto& a = Make("a");
  a.SetLocalPosition({1, 2, 3});
  a.SetLocalEulerAngles({0, 0, 30});
  auto& b = Make("b");
  b.SetLocalPosition({-5, 0, 0});
  b.SetLocalEulerAngles({0, 45, 0});
  a.SetParent(&b);
  ExpectNear(a.position(), {1, 2, 3});
  ExpectNear(a.eulerAngles(), {0, 0, 30});
  EXPECT_EQ(b.Find("a"), &a);
  EXPECT_TRUE(a.IsChildOf(b));
  // With false the local values stay and the world placement changes, so what was an offset from b
  // becomes the world position.
  a.SetParent(nullptr, false);
  EXPECT_EQ(b.childCount(), 0u);
  ExpectNear(a.position(), a.localPosition());
}

// The world matrix made afresh from the chain of local values, as a kept one must equal.
engine::Mat4 FreshLocalToWorld(const engine::Transform& t) {
  // Read from right to left: a point is scaled, then turned, then moved. Another order would let
  // the scale or the turn act on the position too.
  const engine::Mat4 local = glm::translate(engine::Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                             glm::scale(engine::Mat4(1.0f), t.localScale());
  return t.parent() ? FreshLocalToWorld(*t.parent()) * local : local;
}

TEST_F(TransformTest, KeptWorldMatricesFollowEveryChangeAboveAndBelow) {
  auto& root = Make("root");
  auto& arm = Make("arm", &root);
  auto& hand = Make("hand", &arm);
  auto& other = Make("other");
  other.SetLocalPosition({0, -3, 0});
  hand.SetLocalPosition({0, 0, 1});
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The order matters: each step starts from the state the earlier ones left. Root moves again
  // only after arm has gone to other, which shows that a former parent no longer has a say.
  const Step steps[] = {
      {"root moves",
       [&] {
         root.SetLocalPosition({4, 0, 0});
       }},
      {"arm turns",
       [&] {
         arm.SetLocalEulerAngles({0, 90, 0});
       }},
      {"arm scales",
       [&] {
         arm.SetLocalScale({2, 1, 3});
       }},
      {"root turns by quaternion",
       [&] {
         root.SetLocalRotation(engine::QuatFromEuler({30, 0, 0}));
       }},
      {"hand placed in the world",
       [&] {
         hand.SetPosition({1, 2, 3});
       }},
      {"hand turned in the world",
       [&] {
         hand.SetEulerAngles({0, 0, 45});
       }},
      {"arm moves to another parent", [&] { arm.SetParent(&other); }},
      {"old parent moves",
       [&] {
         root.SetLocalPosition({-7, 0, 0});
       }},
      {"new parent moves",
       [&] {
         other.SetLocalPosition({0, 5, 0});
       }},
      {"arm leaves without keeping its place", [&] { arm.SetParent(nullptr, false); }},
  };
  for (const Step& step : steps) {
    // Reading first keeps every matrix of the chain; the change must not leave one behind.
    (void)hand.localToWorld();
    step.change();
    // Compared without a tolerance, so a product taken in another order could fail by rounding
    // alone.
    EXPECT_EQ(hand.localToWorld(), FreshLocalToWorld(hand)) << step.what;
    EXPECT_EQ(arm.localToWorld(), FreshLocalToWorld(arm)) << step.what;
  }
}

TEST(EulerAngles, RoundTripThroughQuaternions) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 5, 0}, {0, 270, 0}, {45, 0, 90}, {300, 120, 200}};
  for (const Vec3& e : cases) {
    const engine::Quat q = engine::QuatFromEuler(e);
    const engine::Quat back = engine::QuatFromEuler(engine::EulerFromQuat(q));
    // q and -q are the same rotation, hence the absolute value; the dot product of two equal unit
    // quaternions is 1. Angles are not compared because several triples can describe one rotation.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
  }
  ExpectNear(engine::EulerFromQuat(engine::QuatFromEuler({10, 20, 30})), {10, 20, 30});
}

}  // namespace
