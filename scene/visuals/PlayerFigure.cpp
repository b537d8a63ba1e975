/*
 * Turns an animator's state name and normalised time into joint angles, then draws a body from
 * them as a tree of joints. currentPose reads the controller and hands its values to PoseFor,
 * which depends on its arguments alone. Draw then multiplies matrices from the object to the hips,
 * and from there to the legs and to the torso, which carries the head and arms. No pose is kept
 * between frames.
 */
#include "scene/visuals/PlayerFigure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "scene/visuals/VisualShapes.h"

using engine::Mat4;
using engine::MeshShape;
using engine::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHipHeight = 0.92f;
constexpr float kLegLength = 0.9f;
constexpr float kArmLength = 0.62f;

// Smoothstep on a clamped input: a swing starts and stops gently, and a time past 1 holds its end.
// For example 0.25 gives 0.0625 * 2.5, about 0.16.
float Ease(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
float Mix(float a, float b, float t) { return a + (b - a) * t; }
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The rotation comes after the translation, so a part turns about its joint and not about the
// parent's origin. Limbs hang along -y from the joint, and a negative x angle swings them forward:
// -45 is half raised, -175 nearly overhead.
Mat4 Joint(const Mat4& parent, const Vec3& at, const Vec3& eulerDegrees) {
  return parent * glm::translate(Mat4(1.0f), at) * glm::mat4_cast(engine::QuatFromEuler(eulerDegrees));
}

}  // namespace

// The ready stance is filled in first and a branch overwrites just what it changes, so an unknown
// state name keeps that stance. The names must match the controller's letter for letter.
PlayerFigure::Pose PlayerFigure::PoseFor(const std::string& state, double normalizedTime, float speed) {
  const float t = static_cast<float>(normalizedTime);
  Pose p;
  // The ready stance: knees soft, paddle arm forward.
  p.lift = -0.05f;
  p.rightArm = {-45.0f, -20.0f, 20.0f};
  p.leftArm = {-20.0f, 0.0f, -25.0f};
  p.torso = {10.0f, 0.0f, 0.0f};
  if (state == "Idle") {
    p.lift += 0.02f * std::sin(2.0f * kPi * t);
  } else if (StartsWith(state, "RunLeft") || StartsWith(state, "RunRight")) {
    const float side = StartsWith(state, "RunRight") ? 1.0f : -1.0f;
    // The sign of the speed is dropped, since the state name gives the side. Speed 3 gives a pace
    // of 0.6 and a lean of 8.4 degrees; below 1.75 the pace stays at 0.35, so the legs keep
    // moving.
    const float pace = std::clamp(std::abs(speed) / 5.0f, 0.35f, 1.0f);
    const float stride = std::sin(2.0f * kPi * t);
    p.lean = side * 14.0f * pace;
    p.leftLeg = {-30.0f * pace * stride, 0.0f, -side * 8.0f};
    p.rightLeg = {30.0f * pace * stride, 0.0f, -side * 8.0f};
    p.leftArm = {25.0f * pace * stride, 0.0f, -20.0f};
    p.lift += 0.05f * std::abs(stride) * pace;
  } else if (state == "Forhend") {
    // From drawn back on the right, through the ball, across to the left.
    const float s = Ease(t);
    p.rightArm = {-20.0f, Mix(60.0f, -100.0f, s), 75.0f};
    p.torso = {10.0f, Mix(-35.0f, 40.0f, s), 0.0f};
  } else if (state == "Backhend") {
    // From across the body on the left, out to the right.
    const float s = Ease(t);
    p.rightArm = {-20.0f, Mix(-160.0f, -20.0f, s), 75.0f};
    p.torso = {10.0f, Mix(35.0f, -25.0f, s), 0.0f};
  } else if (state == "Serve") {
    // The free hand tosses the ball up, the paddle arm winds back and strikes forward.
    const float toss = std::sin(kPi * std::clamp(t / 0.6f, 0.0f, 1.0f));
    p.leftArm = {Mix(-30.0f, -165.0f, toss), 0.0f, -10.0f};
    // Both halves give 50 degrees at t = 0.5, so the wind-up runs into the strike without a jump.
    p.rightArm = {t < 0.5f ? Mix(-20.0f, 50.0f, Ease(t / 0.5f)) : Mix(50.0f, -110.0f, Ease((t - 0.5f) / 0.5f)),
                  -15.0f, 15.0f};
  } else if (StartsWith(state, "SuperAtack")) {
    // A jump into an overhead smash; the second one spins on the way up.
    const float up = std::sin(kPi * std::clamp(t, 0.0f, 1.0f));
    // Replaces the crouch of the ready stance: the lift is 0 at both ends and 0.35 at t = 0.5.
    p.lift = 0.35f * up;
    p.rightArm = {t < 0.45f ? Mix(-60.0f, -175.0f, Ease(t / 0.45f)) : Mix(-175.0f, -25.0f, Ease((t - 0.45f) / 0.55f)),
                  0.0f, 10.0f};
    p.leftArm = {-120.0f * up, 0.0f, -20.0f};
    p.leftLeg = {-35.0f * up, 0.0f, 0.0f};
    p.rightLeg = {20.0f * up, 0.0f, 0.0f};
    // The spin ends on a full turn, so the body faces as it did at the start. It carries the head
    // and arms but not the legs, which hang from the hips.
    p.torso = {Mix(-10.0f, 25.0f, Ease(t)), state == "SuperAtack2" ? 360.0f * Ease(t) : 0.0f, 0.0f};
  } else if (StartsWith(state, "Lost")) {
    // Slumped: bent forward, head hanging, arms dangling, sinking a little with each breath.
    const float sob = state == "LostGame" ? 0.04f * std::sin(6.0f * kPi * t) : 0.0f;
    // At t = 1/12 sob peaks at 0.04, which bends the torso to 42 degrees and puts the lift at
    // -0.08. The other lost states hold still.
    p.torso = {38.0f + 100.0f * sob, 0.0f, 0.0f};
    p.head = {30.0f, 0.0f, 0.0f};
    p.leftArm = {-15.0f, 0.0f, -4.0f};
    p.rightArm = {-15.0f, 0.0f, 4.0f};
    p.leftLeg = {-12.0f, 0.0f, -6.0f};
    p.rightLeg = {-12.0f, 0.0f, 6.0f};
    p.lift = -0.12f + sob;
  }
  return p;
}

PlayerFigure::Pose PlayerFigure::currentPose() const {
  const auto* animator = gameObject().GetComponent<engine::AnimatorController>();
  if (!animator) return PoseFor("Idle", 0.0, 0.0f);
  return PoseFor(animator->currentState(), animator->normalizedTime(), animator->GetFloat(look_.speedParameter));
}

void PlayerFigure::Draw(engine::DrawList& list) const {
  const Pose pose = currentPose();
  // Read from right to left: the body is scaled, turned to its facing, then moved by the offset.
  // So the offset is neither scaled by the look nor turned by the facing, and everything below is
  // in metres.
  const Mat4 base = transform().localToWorld() * glm::translate(Mat4(1.0f), look_.offset) *
                    glm::mat4_cast(engine::QuatFromEuler({0.0f, look_.facing, 0.0f})) *
                    glm::scale(Mat4(1.0f), Vec3(look_.scale));
  // Facing +z, the figure's right hand is on +x: the camera's right, seen from behind.
  const Mat4 hips = Joint(base, {0.0f, kHipHeight + pose.lift, 0.0f}, {0.0f, 0.0f, -pose.lean});
  auto part = [&](const Mat4& at, MeshShape shape, const Vec3& centre, const Vec3& size, const engine::Color& c) {
    list.AddMesh(shape, at * VisualShapes::Box(centre, size), c);
  };

  for (float side : {-1.0f, 1.0f}) {
    const Mat4 hip = Joint(hips, {side * 0.11f, 0.0f, 0.0f}, side > 0 ? pose.rightLeg : pose.leftLeg);
    part(hip, MeshShape::Cylinder, {0.0f, -0.2f, 0.0f}, {0.17f, 0.4f, 0.17f}, look_.shorts);
    part(hip, MeshShape::Cylinder, {0.0f, -0.6f, 0.0f}, {0.12f, 0.5f, 0.12f}, look_.skin);
    part(hip, MeshShape::Cube, {0.0f, -kLegLength + 0.04f, 0.05f}, {0.13f, 0.09f, 0.26f}, look_.shoes);
  }

  const Mat4 torso = Joint(hips, Vec3(0.0f), pose.torso);
  part(torso, MeshShape::Cube, {0.0f, 0.03f, 0.0f}, {0.38f, 0.14f, 0.22f}, look_.shorts);
  part(torso, MeshShape::Cube, {0.0f, 0.34f, 0.0f}, {0.42f, 0.5f, 0.24f}, look_.shirt);
  const Mat4 neck = Joint(torso, {0.0f, 0.62f, 0.0f}, pose.head);
  part(neck, MeshShape::Sphere, {0.0f, 0.1f, 0.0f}, {0.26f, 0.28f, 0.26f}, look_.skin);
  part(neck, MeshShape::Sphere, {0.0f, 0.16f, -0.03f}, {0.27f, 0.2f, 0.26f}, look_.hair);

  for (float side : {-1.0f, 1.0f}) {
    const Mat4 shoulder = Joint(torso, {side * 0.26f, 0.55f, 0.0f}, side > 0 ? pose.rightArm : pose.leftArm);
    // Sleeve and forearm end to end: a limb inside another breaks the far-to-near order.
    part(shoulder, MeshShape::Cylinder, {0.0f, -0.22f * kArmLength, 0.0f}, {0.11f, 0.44f * kArmLength, 0.11f},
         look_.shirt);
    part(shoulder, MeshShape::Cylinder, {0.0f, -0.72f * kArmLength, 0.0f}, {0.08f, 0.56f * kArmLength, 0.08f},
         look_.skin);
    if (side > 0 && look_.holdsPaddle) {
      part(shoulder, MeshShape::Cylinder, {0.0f, -kArmLength - 0.06f, 0.0f}, {0.04f, 0.12f, 0.04f},
           engine::Color::FromBytes(150, 100, 60));
      // Added directly because part() takes no rotation. The quarter turn about x stands the thin
      // cylinder up as a disc facing along z, its rim just overlapping the end of the handle.
      list.AddMesh(MeshShape::Cylinder,
                   shoulder * VisualShapes::Box({0.0f, -kArmLength - 0.22f, 0.0f}, {0.22f, 0.025f, 0.22f}, {90, 0, 0}),
                   look_.paddle);
    }
  }
}
