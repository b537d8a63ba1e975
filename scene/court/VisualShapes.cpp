#include "scene/court/VisualShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include <glm/gtc/matrix_transform.hpp>

using engine::Color;
using engine::DrawList;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kArcSteps = 6;     // per rounded corner
constexpr int kRoundSteps = 24;  // around a disc

// The most rim points a shape here has (a rounded rectangle's four arcs). Shapes are drawn
// every frame, so their points live on the stack rather than the heap.
constexpr std::size_t kMaxRim = 4 * (kArcSteps + 1);
using Rim = std::array<Vec2, kMaxRim>;
static_assert(kRoundSteps <= static_cast<int>(kMaxRim));

void Fan(DrawList& list, const Vec2& centre, std::span<const Vec2> rim, const Color& color) {
  std::array<DrawList::UIVertex, kMaxRim * 3> vertices;
  std::size_t n = 0;
  for (std::size_t i = 0; i < rim.size(); ++i) {
    vertices[n++] = {centre, Vec2(0.0f)};
    vertices[n++] = {rim[i], Vec2(0.0f)};
    vertices[n++] = {rim[(i + 1) % rim.size()], Vec2(0.0f)};
  }
  list.AddUITriangles(std::span<const DrawList::UIVertex>(vertices.data(), n), color);
}

}  // namespace

engine::Mat4 VisualShapes::Box(const Vec3& centre, const Vec3& size, const Vec3& eulerDegrees) {
  return glm::scale(glm::translate(engine::Mat4(1.0f), centre) * glm::mat4_cast(engine::QuatFromEuler(eulerDegrees)),
                    size);
}

void VisualShapes::RoundedRect(DrawList& list, const engine::Rect& rect, float radius, const Color& color) {
  const float r = std::clamp(radius, 0.0f, 0.5f * std::min(rect.width, rect.height));
  // Square corners: the rectangle itself, two triangles (a backdrop the renderer sees as one).
  if (r <= 0.0f) {
    list.AddUIRect(rect, color);
    return;
  }
  // Corner centres clockwise from the top-left (y grows downwards), each with its arc.
  const std::array<Vec2, 4> corners = {Vec2(rect.x + r, rect.y + r), Vec2(rect.x + rect.width - r, rect.y + r),
                                       Vec2(rect.x + rect.width - r, rect.y + rect.height - r),
                                       Vec2(rect.x + r, rect.y + rect.height - r)};
  Rim rim;
  std::size_t n = 0;
  for (int c = 0; c < 4; ++c) {
    const float start = std::numbers::pi_v<float> * (1.0f + 0.5f * static_cast<float>(c));
    for (int i = 0; i <= kArcSteps; ++i) {
      const float a = start + 0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / kArcSteps;
      rim[n++] = corners[static_cast<std::size_t>(c)] + r * Vec2(std::cos(a), std::sin(a));
    }
  }
  Fan(list, rect.center(), std::span<const Vec2>(rim.data(), n), color);
}

void VisualShapes::Star(DrawList& list, const Vec2& centre, float radius, const Color& color) {
  Rim rim;
  for (int i = 0; i < 10; ++i) {
    const float a = -0.5f * std::numbers::pi_v<float> + std::numbers::pi_v<float> * static_cast<float>(i) / 5.0f;
    const float r = (i % 2 == 0) ? radius : 0.45f * radius;
    rim[static_cast<std::size_t>(i)] = centre + r * Vec2(std::cos(a), std::sin(a));
  }
  Fan(list, centre, std::span<const Vec2>(rim.data(), 10), color);
}

void VisualShapes::Disc(DrawList& list, const Vec2& centre, float radius, const Color& color) {
  Rim rim;
  for (int i = 0; i < kRoundSteps; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kRoundSteps;
    rim[static_cast<std::size_t>(i)] = centre + radius * Vec2(std::cos(a), std::sin(a));
  }
  Fan(list, centre, std::span<const Vec2>(rim.data(), kRoundSteps), color);
}
