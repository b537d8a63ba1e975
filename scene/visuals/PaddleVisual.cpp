#include "scene/visuals/PaddleVisual.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "scene/visuals/VisualShapes.h"

using engine::MeshShape;

void PaddleVisual::Draw(engine::DrawList& list) const {
  // Only the position and turn of the paddle count: its scale belongs to the game, not the look.
  const engine::Mat4 at = VisualShapes::Box(transform().position(), engine::Vec3(1.0f), transform().eulerAngles());
  const float s = kBladeSize;
  list.AddMesh(MeshShape::Cube, at * VisualShapes::Box({0.0f, -0.75f * s, 0.05f}, {0.22f * s, 0.5f * s, 0.16f * s}),
               engine::Color::FromBytes(196, 140, 84));
  list.AddMesh(MeshShape::Cylinder, at * VisualShapes::Box({0.0f, 0.0f, 0.05f}, {1.06f * s, 0.1f, 1.06f * s}, {90, 0, 0}),
               engine::Color::FromBytes(40, 30, 30));
  list.AddMesh(MeshShape::Cylinder, at * VisualShapes::Box({0.0f, 0.0f, 0.0f}, {s, 0.12f, s}, {90, 0, 0}), rubber_);
}
