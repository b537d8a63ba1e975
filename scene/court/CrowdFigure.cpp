/*
 * Turns an animation state's name and time into a pose, then builds the body around one base point
 * from that pose. PoseFor keeps nothing between calls, so the same state and time give the same
 * pose. Sway and bounce shift the base and carry the whole figure, while the arm angles turn only
 * the arms and hands about the shoulders.
 */
#include "scene/court/CrowdFigure.h"

#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "scene/court/VisualShapes.h"

using engine::Mat4;
using engine::MeshShape;
using engine::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Wave(double t, float cycles) { return std::sin(2.0f * kPi * cycles * static_cast<float>(t)); }

}  // namespace

CrowdFigure::Pose CrowdFigure::PoseFor(const std::string& state, double normalizedTime) {
  // Only the fraction within the loop counts: 2.25 gives 0.25. The waves below run whole cycles
  // per loop, so the pose at the end of a loop meets the one at its start without a jump.
  const double t = normalizedTime - std::floor(normalizedTime);
  Pose p;
  if (state == "SitClap") {
    // Hands meet in front, twice a loop.
    const float clap = 0.5f + 0.5f * Wave(t, 2.0f);
    p.leftArmUp = p.rightArmUp = 70.0f;
    // clap runs from 0 to 1, so the angle runs from -10 to 20 degrees: 20 at t = 0.125, -10 at t =
    // 0.375.
    p.leftArmOut = p.rightArmOut = -10.0f + 30.0f * clap;
    p.bounce = 0.15f * clap;
  } else if (state == "SitWave") {
    p.rightArmUp = 160.0f;
    p.rightArmOut = 20.0f * Wave(t, 2.0f);
  } else if (state == "SitCheer") {
    const float up = 0.5f + 0.5f * Wave(t, 1.0f);
    p.leftArmUp = p.rightArmUp = 120.0f + 50.0f * up;
    p.leftArmOut = p.rightArmOut = 25.0f;
    p.bounce = 0.5f * up;
  } else if (state == "DanceSway") {
    p.sway = 0.8f * Wave(t, 2.0f);
    // The arms work against each other between 10 and 70 degrees: when the left is at 70, the
    // right is at 10.
    p.leftArmOut = 40.0f + 30.0f * Wave(t, 2.0f);
    p.rightArmOut = 40.0f - 30.0f * Wave(t, 2.0f);
    p.bounce = 0.3f * std::abs(Wave(t, 2.0f));
  } else if (state == "DanceJump") {
    // The absolute value folds two cycles into four hops a loop, and the figure never sinks below
    // its base.
    const float hop = std::abs(Wave(t, 2.0f));
    p.bounce = 1.6f * hop;
    p.leftArmUp = p.rightArmUp = 90.0f + 80.0f * hop;
    p.leftArmOut = p.rightArmOut = 30.0f;
  } else if (state == "DanceArms") {
    p.leftArmUp = 90.0f + 80.0f * Wave(t, 2.0f);
    p.rightArmUp = 90.0f - 80.0f * Wave(t, 2.0f);
    p.leftArmOut = p.rightArmOut = 20.0f;
    p.sway = 0.3f * Wave(t, 1.0f);
  } else {
    // An unlisted state name ends up here: the arms keep Pose's defaults and the body barely
    // moves.
    p.bounce = 0.1f * std::abs(Wave(t, 1.0f));
  }
  return p;
}

void CrowdFigure::Draw(engine::DrawList& list) const {
  const auto* animator = gameObject().GetComponent<engine::AnimatorController>();
  const Pose pose = animator ? PoseFor(animator->currentState(), animator->normalizedTime()) : Pose{};
  // Only the position is taken from the transform, so turning or scaling the object does not
  // change the figure.
  const Vec3 base = transform().position() + Vec3(pose.sway, pose.bounce, 0.0f);
  // Seated, the body starts at the step; standing, legs carry it.
  const float hip = look_.seated ? 0.8f : 4.2f;
  if (look_.seated) {
    list.AddMesh(MeshShape::Cube, VisualShapes::Box(base + Vec3(0, 0.9f, -1.6f), {2.6f, 1.0f, 2.2f}), look_.legs);
  } else {
    // Legs 4.2 tall centred at 2.1 reach from the base to the standing hip height; change one and
    // the other must follow.
    for (float side : {-1.0f, 1.0f})
      list.AddMesh(MeshShape::Cube, VisualShapes::Box(base + Vec3(side * 0.7f, 2.1f, 0.0f), {1.0f, 4.2f, 1.1f}),
                   look_.legs);
  }
  list.AddMesh(MeshShape::Cube, VisualShapes::Box(base + Vec3(0, hip + 1.8f, 0), {2.8f, 3.6f, 1.8f}), look_.shirt);
  list.AddMesh(MeshShape::Sphere, VisualShapes::Box(base + Vec3(0, hip + 4.5f, 0), Vec3(2.0f)), look_.skin);
  // Arms hang from the shoulders and turn up (about x, toward the court) and out (about z).
  for (float side : {-1.0f, 1.0f}) {
    const float up = side < 0 ? pose.leftArmUp : pose.rightArmUp;
    const float out = side < 0 ? pose.leftArmOut : pose.rightArmOut;
    Mat4 arm = glm::translate(Mat4(1.0f), base + Vec3(side * 1.75f, hip + 3.3f, 0.0f));
    // Multiplying by side mirrors the turn, so one positive angle opens either hanging arm away
    // from the body. The x turn below comes later in the code but acts on the arm first.
    arm = glm::rotate(arm, glm::radians(side * out), Vec3(0, 0, 1));
    arm = glm::rotate(arm, glm::radians(up), Vec3(-1, 0, 0));
    list.AddMesh(MeshShape::Cube, arm * VisualShapes::Box(Vec3(0, -1.3f, 0), {0.7f, 2.8f, 0.8f}), look_.shirt);
    // Hands as small blocks: a crowd of round ones would cost the frame more than it shows.
    list.AddMesh(MeshShape::Cube, arm * VisualShapes::Box(Vec3(0, -2.9f, 0), Vec3(0.75f)), look_.skin);
  }
}
