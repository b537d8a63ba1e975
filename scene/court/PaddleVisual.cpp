/*
 * Places the handle, rim and rubber with one matrix built from the object's transform and the
 * current swing. HandlePosition works from the same matrix, so a hand put there meets the drawn
 * handle.
 */
#include "scene/court/PaddleVisual.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "scene/court/PaddleSwing.h"
#include "scene/court/VisualShapes.h"
#include "scene/Palette.h"

using engine::Mat4;
using engine::MeshShape;

Mat4 PaddleVisual::Pose() const {
  // Only the position and turn of the paddle count: its scale belongs to the game, not the look.
  const PaddleSwing::Offset swing =
      character_ ? PaddleSwing::For(character_->currentState(), character_->normalizedTime()) : PaddleSwing::Offset{};
  // Read from right to left: the grip goes to the origin, the swing turns the paddle there, and
  // the grip goes back before the object's own turn and place apply. So the swing's turn leaves
  // the grip still and only its move shifts it, along world axes.
  return VisualShapes::Box(transform().position() + swing.move, engine::Vec3(1.0f), transform().eulerAngles()) *
         glm::translate(Mat4(1.0f), kGrip) * glm::mat4_cast(engine::QuatFromEuler(swing.turn)) *
         glm::translate(Mat4(1.0f), -kGrip);
}

engine::Vec3 PaddleVisual::HandlePosition() const { return engine::Vec3(Pose() * glm::vec4(kGrip, 1.0f)); }

void PaddleVisual::Draw(engine::DrawList& list) const {
  const Mat4 at = Pose();
  const float s = kBladeSize;
  // The centre equals kGrip; move both together, or the hand misses the handle.
  list.AddMesh(MeshShape::Cube, at * VisualShapes::Box({0.0f, -0.75f * s, 0.05f}, {0.22f * s, 0.5f * s, 0.16f * s}),
               Palette::kHandleWood);
  list.AddMesh(MeshShape::Cylinder,
               at * VisualShapes::Box({0.0f, 0.0f, 0.05f}, {1.06f * s, 0.1f, 1.06f * s}, {90, 0, 0}),
               Palette::kPaddleRim);
  list.AddMesh(MeshShape::Cylinder, at * VisualShapes::Box({0.0f, 0.0f, 0.0f}, {s, 0.12f, s}, {90, 0, 0}), rubber_);
}
