/*
 * Keeps a frame's content in flat arrays that refer to one another by index. World triangles share
 * one array, with a group marking the run each call added. Canvas shapes and texts have an array
 * each, and a separate array of items holds the drawing order across both, so reordering touches
 * only the items. Rects and filled rects are reduced to triangles and go through AddUITriangles,
 * where a shape gets its vertices and its item.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/render/ShapeMesh.h"

namespace engine {
namespace {

// The point of `rect` at `p`, with its texture coordinate inside `uv`.
DrawList::UIVertex At(const Rect& rect, const Rect& uv, const Vec2& p) {
  // Turns the point into a fraction of the rect and applies that to `uv`, so the rect must have a
  // size. In a rect 200 wide from x 100, x 150 is 0.25 of the way; a uv from 0.5 with width 0.5
  // gives 0.625.
  const Vec2 t = (p - rect.position()) / rect.size();
  return {p, uv.position() + t * uv.size()};
}

}  // namespace

void DrawList::AddGroup(std::size_t first) {
  // `first` is the triangle count from before the caller added its own. A call that added none
  // leaves no empty group.
  if (triangles_.size() > first) groups_.push_back({first, triangles_.size() - first});
}

void DrawList::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color, Face face) {
  const std::size_t first = triangles_.size();
  triangles_.push_back({{a, b, c}, color, face});
  AddGroup(first);
}

void DrawList::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color, Face face) {
  const std::size_t first = triangles_.size();
  triangles_.push_back({{a, b, c}, color, face});
  // Both halves share the diagonal a-c and run the same way round, so a flat quad faces one way
  // throughout.
  triangles_.push_back({{a, c, d}, color, face});
  AddGroup(first);
}

void DrawList::AddMesh(MeshShape shape, const Mat4& localToWorld, const Color& color, Face face) {
  const std::size_t first = triangles_.size();
  // localToWorld * (p, 1) without the w it would also work out: the same products summed in
  // the same pairs as the matrix product sums them, so each corner is the same to the bit.
  const Vec3 x(localToWorld[0]), y(localToWorld[1]), z(localToWorld[2]), at(localToWorld[3]);
  for (const ShapeMesh::Triangle& t : ShapeMesh::Of(shape)) {
    // The reference is good only until the next emplace_back, which may move the array, so the
    // corners are filled in right away.
    Triangle& out = triangles_.emplace_back(Triangle{{}, color, face});
    for (int i = 0; i < 3; ++i) out.corners[i] = (x * t[i].x + y * t[i].y) + (z * t[i].z + at);
  }
  AddGroup(first);
}

void DrawList::MoveUIItemsBefore(std::size_t from, std::size_t to) {
  const auto at = [&](std::size_t i) { return uiItems_.begin() + static_cast<std::ptrdiff_t>(i); };
  // Items A B C D with `to` 1 and `from` 3 become A D B C. Shapes and texts stay where they are,
  // so the index in each item still holds.
  std::rotate(at(to), at(from), uiItems_.end());
}

void DrawList::AddPicture(Picture picture) { pictures_.push_back(std::move(picture)); }

void DrawList::AddUITriangles(std::span<const UIVertex> vertices, const Color& color,
                              std::shared_ptr<const Texture> texture) {
  // Vertices that do not complete a triangle are dropped: 8 become 6, and fewer than 3 add
  // nothing. The span must not point into uiVertices_, which grows below.
  const std::size_t count = vertices.size() - vertices.size() % 3;
  if (count == 0) return;
  // The item's index and the shape's first vertex are sizes read before the matching array grows,
  // so these three steps must keep their order.
  uiItems_.push_back({UIKind::Shape, uiShapes_.size()});
  uiShapes_.push_back({uiVertices_.size(), count, std::move(texture), color});
  uiVertices_.insert(uiVertices_.end(), vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(count));
}

void DrawList::AddUIRect(const Rect& rect, const Color& color, std::shared_ptr<const Texture> texture, const Rect& uv) {
  // Written as a negation so that a NaN size is rejected along with zero and negative ones.
  if (!(rect.width > 0.0f && rect.height > 0.0f)) return;
  const UIVertex tl{{rect.x, rect.y}, {uv.x, uv.y}};
  const UIVertex tr{{rect.x + rect.width, rect.y}, {uv.x + uv.width, uv.y}};
  const UIVertex br{{rect.x + rect.width, rect.y + rect.height}, {uv.x + uv.width, uv.y + uv.height}};
  const UIVertex bl{{rect.x, rect.y + rect.height}, {uv.x, uv.y + uv.height}};
  const UIVertex quad[] = {tl, tr, br, tl, br, bl};
  AddUITriangles(quad, color, std::move(texture));
}

void DrawList::AddUIFilledRect(const Rect& rect, const Color& color, std::shared_ptr<const Texture> texture,
                               const Rect& uv, FillMethod method, float amount) {
  if (!(amount > 0.0f) || !(rect.width > 0.0f && rect.height > 0.0f)) return;
  amount = std::min(amount, 1.0f);
  switch (method) {
    case FillMethod::Horizontal:
      // The texture is cut in the same proportion as the rect, so the image is uncovered rather
      // than squeezed.
      AddUIRect({rect.x, rect.y, rect.width * amount, rect.height}, color, std::move(texture),
                {uv.x, uv.y, uv.width * amount, uv.height});
      return;
    case FillMethod::Vertical: {
      // With y pointing down, the bottom part starts below the cut: a quarter of a rect 100 high
      // begins at 75 and is 25 high.
      const float cut = 1.0f - amount;
      AddUIRect({rect.x, rect.y + rect.height * cut, rect.width, rect.height * amount}, color, std::move(texture),
                {uv.x, uv.y + uv.height * cut, uv.width, uv.height * amount});
      return;
    }
    case FillMethod::Radial: break;
  }
  if (amount >= 1.0f) {
    AddUIRect(rect, color, std::move(texture), uv);
    return;
  }
  // A fan from the centre, clockwise from the top along the rectangle's edge, up to the cut.
  constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
  const Vec2 c = rect.center();
  const Vec2 half = rect.size() * 0.5f;
  auto angleOf = [&](const Vec2& p) {
    // The swapped arguments put angle 0 at the top and let it grow clockwise: right is a quarter
    // turn, and left comes out negative, then is raised to three quarters.
    const float a = std::atan2(p.x - c.x, c.y - p.y);
    return a < 0.0f ? a + kTwoPi : a;
  };
  const Vec2 edge[] = {{c.x, rect.y},
                       {rect.x + rect.width, rect.y},
                       {rect.x + rect.width, rect.y + rect.height},
                       {rect.x, rect.y + rect.height},
                       {rect.x, rect.y}};
  const float cut = amount * kTwoPi;
  const Vec2 direction(std::sin(cut), -std::cos(cut));
  const float inf = std::numeric_limits<float>::infinity();
  // The ray from the centre leaves the rect at the nearer of its vertical and horizontal sides. A
  // direction almost parallel to a pair of sides counts as never meeting it, which avoids dividing
  // by nearly zero.
  const float reach = std::min(std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : inf,
                               std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : inf);
  std::vector<Vec2> rim;
  rim.push_back(edge[0]);
  for (int i = 1; i < 5; ++i)
    if (angleOf(edge[i]) < cut) rim.push_back(edge[i]);
  rim.push_back(c + direction * reach);
  std::vector<UIVertex> fan;
  for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
    fan.push_back(At(rect, uv, c));
    fan.push_back(At(rect, uv, rim[i]));
    fan.push_back(At(rect, uv, rim[i + 1]));
  }
  AddUITriangles(fan, color, std::move(texture));
}

void DrawList::AddText(Text text) {
  // Empty text gets no item, so it takes no place in the drawing order.
  if (text.text.empty()) return;
  uiItems_.push_back({UIKind::Text, texts_.size()});
  texts_.push_back(std::move(text));
}

// The arrays are emptied together because items index into shapes and texts, and shapes into
// vertices.
void DrawList::Clear() {
  triangles_.clear();
  groups_.clear();
  pictures_.clear();
  uiVertices_.clear();
  uiShapes_.clear();
  texts_.clear();
  uiItems_.clear();
}

}  // namespace engine
