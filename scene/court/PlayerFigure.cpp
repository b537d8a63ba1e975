#include "scene/court/PlayerFigure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "scene/court/PaddleVisual.h"
#include "scene/court/VisualShapes.h"
#include "scene/Palette.h"

using engine::Mat4;
using engine::MeshShape;
using engine::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHipHeight = 0.92f;
constexpr float kLegLength = 0.9f;
constexpr float kArmLength = 0.62f;
// The arm's two segments, shoulder to elbow and elbow to hand (metres).
constexpr float kUpperArm = 0.44f * kArmLength;
constexpr float kForearm = kArmLength - kUpperArm;
// From the hand to the middle of the handle of a paddle the figure draws itself.
constexpr float kOwnHandle = 0.06f;

float Ease(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
float Mix(float a, float b, float t) { return a + (b - a) * t; }
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

Mat4 Joint(const Mat4& parent, const Vec3& at, const Vec3& eulerDegrees) {
  return parent * glm::translate(Mat4(1.0f), at) * glm::mat4_cast(engine::QuatFromEuler(eulerDegrees));
}

}  // namespace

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
    p.rightArm = {t < 0.5f ? Mix(-20.0f, 50.0f, Ease(t / 0.5f)) : Mix(50.0f, -110.0f, Ease((t - 0.5f) / 0.5f)), -15.0f,
                  15.0f};
  } else if (StartsWith(state, "SuperAtack")) {
    // A jump into an overhead smash; the second one spins on the way up.
    const float up = std::sin(kPi * std::clamp(t, 0.0f, 1.0f));
    p.lift = 0.35f * up;
    p.rightArm = {t < 0.45f ? Mix(-60.0f, -175.0f, Ease(t / 0.45f)) : Mix(-175.0f, -25.0f, Ease((t - 0.45f) / 0.55f)),
                  0.0f, 10.0f};
    p.leftArm = {-120.0f * up, 0.0f, -20.0f};
    p.leftLeg = {-35.0f * up, 0.0f, 0.0f};
    p.rightLeg = {20.0f * up, 0.0f, 0.0f};
    p.torso = {Mix(-10.0f, 25.0f, Ease(t)), state == "SuperAtack2" ? 360.0f * Ease(t) : 0.0f, 0.0f};
  } else if (StartsWith(state, "Lost")) {
    // Slumped: bent forward, head hanging, arms dangling, sinking a little with each breath.
    const float sob = state == "LostGame" ? 0.04f * std::sin(6.0f * kPi * t) : 0.0f;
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

Mat4 PlayerFigure::Base(const Vec3& shift) const {
  return glm::translate(Mat4(1.0f), shift) * transform().localToWorld() * glm::translate(Mat4(1.0f), look_.offset) *
         glm::mat4_cast(engine::QuatFromEuler({0.0f, look_.facing, 0.0f})) * glm::scale(Mat4(1.0f), Vec3(look_.scale));
}

PlayerFigure::Rig PlayerFigure::RigAt(const Pose& pose, const Mat4& base) const {
  Rig rig;
  // Facing +z, the figure's right hand is on +x: the camera's right, seen from behind.
  rig.hips = Joint(base, {0.0f, kHipHeight + pose.lift, 0.0f}, {0.0f, 0.0f, -pose.lean});
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? -1.0f : 1.0f;
    rig.hip[i] = Joint(rig.hips, {side * 0.11f, 0.0f, 0.0f}, side > 0 ? pose.rightLeg : pose.leftLeg);
  }
  rig.torso = Joint(rig.hips, Vec3(0.0f), pose.torso);
  rig.neck = Joint(rig.torso, {0.0f, 0.62f, 0.0f}, pose.head);
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? -1.0f : 1.0f;
    rig.upperArm[i] = Joint(rig.torso, {side * 0.26f, 0.55f, 0.0f}, side > 0 ? pose.rightArm : pose.leftArm);
    rig.forearm[i] = rig.upperArm[i] * glm::translate(Mat4(1.0f), {0.0f, -kUpperArm, 0.0f});
    rig.hand[i] = Vec3(rig.forearm[i] * glm::vec4(0.0f, -kForearm, 0.0f, 1.0f));
  }
  return rig;
}

PlayerFigure::Rig PlayerFigure::BuildRig() const {
  const Pose pose = currentPose();
  if (!look_.heldPaddle) return RigAt(pose, Base(Vec3(0.0f)));
  // The body stands beside the paddle wherever the drag takes it.
  Vec3 shift{look_.heldPaddle->transform().position().x - transform().position().x, 0.0f, 0.0f};
  Rig rig = RigAt(pose, Base(shift));
  const Vec3 handle = look_.heldPaddle->HandlePosition();
  // A swing that takes the handle beyond the arm's reach brings the body along after it.
  const Vec3 shoulder(rig.upperArm[1][3]);
  const float reach = 0.97f * kArmLength * look_.scale;
  const float distance = glm::length(handle - shoulder);
  if (distance > reach) {
    shift += (handle - shoulder) * ((distance - reach) / distance);
    rig = RigAt(pose, Base(shift));
  }
  ReachForHandle(rig, handle);
  return rig;
}

void PlayerFigure::ReachForHandle(Rig& rig, const Vec3& handle) const {
  // Two segments of fixed length from the shoulder to the handle: the elbow bends out, down and
  // back from the body, on the circle where both segments meet.
  const float s = look_.scale;
  const float a = kUpperArm * s, b = kForearm * s;
  const Vec3 shoulder(rig.upperArm[1][3]);
  const Vec3 outward = glm::normalize(Vec3(rig.torso[0]));
  const Vec3 up = glm::normalize(Vec3(rig.torso[1]));
  const Vec3 forward = glm::normalize(Vec3(rig.torso[2]));
  Vec3 toHandle = handle - shoulder;
  const float d = std::clamp(glm::length(toHandle), std::abs(a - b) + 1e-3f, (a + b) * 0.999f);
  const Vec3 u = glm::length(toHandle) > 1e-5f ? glm::normalize(toHandle) : -up;
  Vec3 pole = outward - up - 0.5f * forward;
  pole -= glm::dot(pole, u) * u;
  const Vec3 v = glm::length(pole) > 1e-5f ? glm::normalize(pole) : forward;
  const float cosA = std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f);
  const Vec3 elbow = shoulder + a * (cosA * u + std::sqrt(1.0f - cosA * cosA) * v);
  const Vec3 hand = shoulder + d * u;
  auto segment = [&](const Vec3& from, const Vec3& to) {
    const Vec3 y = glm::normalize(from - to);  // limbs run along -y
    Vec3 x = glm::cross(y, forward);
    x = glm::length(x) > 1e-5f ? glm::normalize(x) : outward;
    const Vec3 z = glm::cross(x, y);
    Mat4 m(1.0f);
    m[0] = glm::vec4(x * s, 0.0f);
    m[1] = glm::vec4(y * s, 0.0f);
    m[2] = glm::vec4(z * s, 0.0f);
    m[3] = glm::vec4(from, 1.0f);
    return m;
  };
  rig.upperArm[1] = segment(shoulder, elbow);
  rig.forearm[1] = segment(elbow, hand);
  rig.hand[1] = hand;
}

Vec3 PlayerFigure::HandPosition() const { return BuildRig().hand[1]; }

Vec3 PlayerFigure::HeldHandlePosition() const {
  if (look_.heldPaddle) return look_.heldPaddle->HandlePosition();
  return Vec3(BuildRig().forearm[1] * glm::vec4(0.0f, -kForearm - kOwnHandle, 0.0f, 1.0f));
}

void PlayerFigure::Draw(engine::DrawList& list) const {
  const Rig rig = BuildRig();
  auto part = [&](const Mat4& at, MeshShape shape, const Vec3& centre, const Vec3& size, const engine::Color& c) {
    list.AddMesh(shape, at * VisualShapes::Box(centre, size), c);
  };

  for (const Mat4& hip : rig.hip) {
    part(hip, MeshShape::Cylinder, {0.0f, -0.2f, 0.0f}, {0.17f, 0.4f, 0.17f}, look_.shorts);
    part(hip, MeshShape::Cylinder, {0.0f, -0.6f, 0.0f}, {0.12f, 0.5f, 0.12f}, look_.skin);
    part(hip, MeshShape::Cube, {0.0f, -kLegLength + 0.04f, 0.05f}, {0.13f, 0.09f, 0.26f}, look_.shoes);
  }

  part(rig.torso, MeshShape::Cube, {0.0f, 0.03f, 0.0f}, {0.38f, 0.14f, 0.22f}, look_.shorts);
  part(rig.torso, MeshShape::Cube, {0.0f, 0.34f, 0.0f}, {0.42f, 0.5f, 0.24f}, look_.shirt);
  part(rig.neck, MeshShape::Sphere, {0.0f, 0.1f, 0.0f}, {0.26f, 0.28f, 0.26f}, look_.skin);
  part(rig.neck, MeshShape::Sphere, {0.0f, 0.16f, -0.03f}, {0.27f, 0.2f, 0.26f}, look_.hair);

  for (int i = 0; i < 2; ++i) {
    // Sleeve and forearm end to end: a limb inside another breaks the far-to-near order.
    part(rig.upperArm[i], MeshShape::Cylinder, {0.0f, -0.5f * kUpperArm, 0.0f}, {0.11f, kUpperArm, 0.11f}, look_.shirt);
    part(rig.forearm[i], MeshShape::Cylinder, {0.0f, -0.5f * kForearm, 0.0f}, {0.08f, kForearm, 0.08f}, look_.skin);
    if (i == 1 && look_.heldPaddle) {
      // The fist around the handle.
      part(rig.forearm[i], MeshShape::Sphere, {0.0f, -kForearm, 0.0f}, Vec3(0.1f), look_.skin);
    } else if (i == 1 && look_.holdsPaddle) {
      part(rig.forearm[i], MeshShape::Cylinder, {0.0f, -kForearm - kOwnHandle, 0.0f}, {0.04f, 0.12f, 0.04f},
           Palette::kHandleWood);
      list.AddMesh(
          MeshShape::Cylinder,
          rig.forearm[i] * VisualShapes::Box({0.0f, -kForearm - 0.22f, 0.0f}, {0.22f, 0.025f, 0.22f}, {90, 0, 0}),
          look_.paddle);
    }
  }
}
