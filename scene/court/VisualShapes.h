// Small shape builders the match visuals share: a box's pose for the built-in meshes, and
// canvas shapes (rounded panels, stars, discs) made of triangles. Pure functions over a
// DrawList; safe to call from the render step only, like any Draw.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Color.h"
#include "engine/render/DrawList.h"
#include "engine/base/Rect.h"

class VisualShapes {
 public:
  VisualShapes() = delete;

  // The pose that makes a unit mesh a box of `size` at `centre`, turned by Euler degrees.
  static engine::Mat4 Box(const engine::Vec3& centre, const engine::Vec3& size,
                          const engine::Vec3& eulerDegrees = engine::Vec3(0.0f));

  // A rectangle with round corners of `radius` pixels (clamped to half the shorter side).
  static void RoundedRect(engine::DrawList& list, const engine::Rect& rect, float radius, const engine::Color& color);
  // A five-pointed star inside a circle of `radius` around `centre`, point up.
  static void Star(engine::DrawList& list, const engine::Vec2& centre, float radius, const engine::Color& color);
  static void Disc(engine::DrawList& list, const engine::Vec2& centre, float radius, const engine::Color& color);
};
