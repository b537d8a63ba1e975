/*
 * Checks how transforms turn local position, rotation and scale into world values and back through
 * a parent chain, and how Euler angles convert to quaternions and back. The fixture loads an empty
 * scene first, because Make creates its objects through the engine's current scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

using engine::Vec3;

void ExpectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4);
  EXPECT_NEAR(actual.y, expected.y, 1e-4);
  EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

class TransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  // Setting a world position must undo the parent's placement: (10, 0, -4) less (10, 0, 0) is (0,
  // 0, -4), undoing yaw 90 gives (4, 0, 0), and dividing by scale 2 gives (2, 0, 0).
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
  a.SetParent(nullptr, false);
  EXPECT_EQ(b.childCount(), 0u);
  // With no parent, world and local position are the same thing.
  ExpectNear(a.position(), a.localPosition());
}

TEST(EulerAngles, RoundTripThroughQuaternions) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 5, 0}, {0, 270, 0}, {45, 0, 90}, {300, 120, 200}};
  for (const Vec3& e : cases) {
    const engine::Quat q = engine::QuatFromEuler(e);
    const engine::Quat back = engine::QuatFromEuler(engine::EulerFromQuat(q));
    // Different angles can describe one rotation, and q and -q are the same rotation too, so the
    // test compares quaternions by the size of their dot product.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
  }
  ExpectNear(engine::EulerFromQuat(engine::QuatFromEuler({10, 20, 30})), {10, 20, 30});
}

}  // namespace
