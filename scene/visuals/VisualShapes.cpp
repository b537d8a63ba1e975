/*
 * Makes the transform for box-like meshes and draws flat UI shapes. Each flat shape only lists the
 * points of its outline in order, and Fan turns them into triangles around a centre.
 */
#include "scene/visuals/VisualShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

using engine::Color;
using engine::DrawList;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kArcSteps = 6;     // per rounded corner
constexpr int kRoundSteps = 24;  // around a disc

// One triangle per rim point: the centre, the point and the next one, with the modulo joining the
// last point to the first. The centre must see the whole outline in straight lines, or triangles
// would spill outside it.
void Fan(DrawList& list, const Vec2& centre, const std::vector<Vec2>& rim, const Color& color) {
  std::vector<DrawList::UIVertex> vertices;
  vertices.reserve(rim.size() * 3);
  for (std::size_t i = 0; i < rim.size(); ++i) {
    vertices.push_back({centre, Vec2(0.0f)});
    vertices.push_back({rim[i], Vec2(0.0f)});
    vertices.push_back({rim[(i + 1) % rim.size()], Vec2(0.0f)});
  }
  list.AddUITriangles(vertices, color);
}

}  // namespace

// Applied to a point from right to left: scale, turn, move. The size therefore runs along the
// box's own axes: {2, 1, 1} turned 90 degrees about z is 2 long in y.
engine::Mat4 VisualShapes::Box(const Vec3& centre, const Vec3& size, const Vec3& eulerDegrees) {
  return glm::scale(glm::translate(engine::Mat4(1.0f), centre) * glm::mat4_cast(engine::QuatFromEuler(eulerDegrees)),
                    size);
}

void VisualShapes::RoundedRect(DrawList& list, const engine::Rect& rect, float radius, const Color& color) {
  // At most half the shorter side, so that corners never overlap: a 100 by 40 rect with radius 30
  // gets 20, and its short ends become half circles.
  const float r = std::clamp(radius, 0.0f, 0.5f * std::min(rect.width, rect.height));
  // Corner centres clockwise from the top-left (y grows downwards), each with its arc.
  const std::array<Vec2, 4> corners = {Vec2(rect.x + r, rect.y + r), Vec2(rect.x + rect.width - r, rect.y + r),
                                       Vec2(rect.x + rect.width - r, rect.y + rect.height - r),
                                       Vec2(rect.x + r, rect.y + rect.height - r)};
  std::vector<Vec2> rim;
  for (int c = 0; c < 4; ++c) {
    // With y downwards, corner 0 sweeps from pi (left) to 1.5 pi (up), and each next corner starts
    // where the last one ended.
    const float start = std::numbers::pi_v<float> * (1.0f + 0.5f * static_cast<float>(c));
    // Both ends of the arc are included, 7 points a corner; the straight sides are the gaps
    // between one arc's end and the next one's start.
    for (int i = 0; i <= kArcSteps; ++i) {
      const float a = start + 0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / kArcSteps;
      rim.push_back(corners[static_cast<std::size_t>(c)] + r * Vec2(std::cos(a), std::sin(a)));
    }
  }
  Fan(list, rect.center(), rim, color);
}

void VisualShapes::Star(DrawList& list, const Vec2& centre, float radius, const Color& color) {
  std::vector<Vec2> rim;
  // Ten points 36 degrees apart, starting straight up: even ones are tips, odd ones notches.
  // Radius 10 puts the notches at 4.5.
  for (int i = 0; i < 10; ++i) {
    const float a = -0.5f * std::numbers::pi_v<float> + std::numbers::pi_v<float> * static_cast<float>(i) / 5.0f;
    const float r = (i % 2 == 0) ? radius : 0.45f * radius;
    rim.push_back(centre + r * Vec2(std::cos(a), std::sin(a)));
  }
  Fan(list, centre, rim, color);
}

void VisualShapes::Disc(DrawList& list, const Vec2& centre, float radius, const Color& color) {
  std::vector<Vec2> rim;
  // Stops short of the full turn, since Fan closes the ring itself.
  for (int i = 0; i < kRoundSteps; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kRoundSteps;
    rim.push_back(centre + radius * Vec2(std::cos(a), std::sin(a)));
  }
  Fan(list, centre, rim, color);
}

