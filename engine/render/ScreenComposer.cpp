#include "engine/render/ScreenComposer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/ui/Canvas.h"

namespace engine {
namespace {

using Vertex = ScreenComposer::Vertex;

// Enough for a triangle clipped by the near plane and then by the four guard edges.
constexpr int kMaxPolygon = 12;

template <typename V, typename Inside, typename Cut>
int ClipPolygon(const V* in, int count, V* out, Inside inside, Cut cut) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const V& a = in[i];
    const V& b = in[i + 1 < count ? i + 1 : 0];
    const bool aIn = inside(a), bIn = inside(b);
    if (aIn) out[n++] = a;
    if (aIn != bIn) out[n++] = cut(a, b);
  }
  return n;
}

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
  return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t, a.color};
}

// Clips a screen polygon to `r`; returns the new vertex count (0 when nothing is left).
int ClipToRect(Vertex* poly, int count, const Rect& r) {
  Vertex tmp[kMaxPolygon];
  const float left = r.x, top = r.y, right = r.x + r.width, bottom = r.y + r.height;
  auto edge = [&](auto coord, float limit, bool keepBelow) {
    auto inside = [=](const Vertex& v) { return keepBelow ? coord(v) <= limit : coord(v) >= limit; };
    auto cut = [=](const Vertex& a, const Vertex& b) { return Lerp(a, b, (limit - coord(a)) / (coord(b) - coord(a))); };
    count = ClipPolygon(poly, count, tmp, inside, cut);
    std::copy(tmp, tmp + count, poly);
  };
  auto x = [](const Vertex& v) { return v.position.x; };
  auto y = [](const Vertex& v) { return v.position.y; };
  edge(x, left, false);
  if (count) edge(x, right, true);
  if (count) edge(y, top, false);
  if (count) edge(y, bottom, true);
  return count;
}

// std::round, without the library call it is on a processor that has no rounding instruction:
// below 2^23 a float's fraction is exact, and the result keeps the sign of x (-0 included).
// The step up or down is chosen without a branch: corners round either way at random.
float RoundHalfAway(float x) {
  if (!(std::fabs(x) < 8388608.0f)) return x;  // whole already, or not a number
  const float whole = static_cast<float>(static_cast<int>(x));
  const float fraction = x - whole;
  const float up = fraction >= 0.5f ? 1.0f : 0.0f, down = fraction <= -0.5f ? 1.0f : 0.0f;
  return std::copysign(whole + up - down, x);
}

}  // namespace

void ScreenComposer::SetLight(const Light& light) {
  light_ = light;
  const float length = glm::length(light.towardLight);
  light_.towardLight = length > 0.0f ? light.towardLight / length : Vec3(0, 1, 0);
}

void ScreenComposer::Compose(const DrawList& list, const CameraView* view, const Rect& gameArea) {
  commands_.clear();
  vertices_.clear();
  texts_.clear();
  staging_.clear();
  pieces_.clear();
  // Far enough out that clipping rarely happens, near enough that SDL's fixed-point edge maths
  // cannot overflow.
  const float margin = std::max(gameArea.width, gameArea.height);
  guard_ = {gameArea.x - margin, gameArea.y - margin, gameArea.width + 2 * margin, gameArea.height + 2 * margin};

  // Under a backdrop over the whole canvas nothing shows: the world and the items before it
  // are left out, and the picture is the same.
  bool covered = false;
  const std::size_t firstShown = CoveringItem(list, covered);
  if (view && !covered) {
    ComposeTriangles(list, *view);
    ComposePictures(list, *view);
    // Drawn by rank, then far to near; pieces of equal rank and depth keep the order they were
    // made in (their index). A depth that is not a number (a broken transform) sorts as nearest.
    order_.clear();
    for (std::size_t i = 0; i < pieces_.size(); ++i) order_.push_back(SortKeyOf(pieces_[i], i));
    SortKeys(order_, orderScratch_);
    for (const SortKey& key : order_) {
      const Piece& p = pieces_[static_cast<std::size_t>(key.depthAndIndex & 0xffffffffu)];
      Push(p.texture, p.blend, staging_.data() + p.first, p.count);
    }
  }
  ComposeCanvas(list, gameArea, firstShown);
}

std::size_t ScreenComposer::CoveringItem(const DrawList& list, bool& found) {
  found = false;
  const auto& items = list.uiItems();
  for (std::size_t i = items.size(); i-- > 0;) {
    if (items[i].kind != DrawList::UIKind::Shape) continue;
    const DrawList::UIShape& shape = list.uiShapes()[items[i].index];
    if (shape.texture || shape.color.ToBytes()[3] < 255 || shape.count != 6) continue;
    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (std::size_t k = shape.first; k < shape.first + shape.count; ++k) {
      low = glm::min(low, list.uiVertices()[k].position);
      high = glm::max(high, list.uiVertices()[k].position);
    }
    if (low.x > 0.0f || low.y > 0.0f || high.x < Canvas::kReferenceWidth || high.y < Canvas::kReferenceHeight) continue;
    // Two triangles with every corner on the box's corners: the box itself, all of it.
    bool box = true;
    for (std::size_t k = shape.first; k < shape.first + shape.count; ++k) {
      const Vec2 p = list.uiVertices()[k].position;
      box &= (p.x == low.x || p.x == high.x) && (p.y == low.y || p.y == high.y);
    }
    auto area = [](Vec2 a, Vec2 b, Vec2 c) { return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)); };
    const auto& u = list.uiVertices();
    const float covered = area(u[shape.first].position, u[shape.first + 1].position, u[shape.first + 2].position) +
                          area(u[shape.first + 3].position, u[shape.first + 4].position, u[shape.first + 5].position);
    if (!box || covered < (high.x - low.x) * (high.y - low.y) * 0.999f) continue;
    found = true;
    return i;
  }
  return 0;
}

// The piece's rank (layer, then sorting order) and its depth, far first, as unsigned numbers
// that compare as those do: -0 counts as 0 and a depth that is not a number as nearest.
ScreenComposer::SortKey ScreenComposer::SortKeyOf(const Piece& piece, std::size_t index) {
  const std::uint64_t rank =
      (static_cast<std::uint64_t>(piece.layer) << 32) | (static_cast<std::uint32_t>(piece.order) ^ 0x80000000u);
  float depth = std::isnan(piece.depth) ? -std::numeric_limits<float>::infinity() : piece.depth;
  if (depth == 0.0f) depth = 0.0f;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &depth, sizeof bits);  // std::bit_cast, which an older libc++ lacks
  const std::uint32_t ascending = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
  return {rank, static_cast<std::uint64_t>(~ascending) << 32 | static_cast<std::uint32_t>(index)};
}

// A least-significant-digit radix sort, 11 bits a pass: the depth's three digits, then the
// rank's (33 bits, the layer above the order). Each pass is stable, so keys of one rank and
// depth keep the order of their index, as comparing the index would; a pass over a digit all
// keys share is left out. No comparisons to mispredict, as a comparison sort has.
void ScreenComposer::SortKeys(std::vector<SortKey>& keys, std::vector<SortKey>& scratch) {
  constexpr int kBits = 11;
  constexpr std::size_t kDigits = std::size_t{1} << kBits;
  scratch.resize(keys.size());
  for (int pass = 0; pass < 6; ++pass) {
    const bool depth = pass < 3;
    const int shift = depth ? 32 + kBits * pass : kBits * (pass - 3);
    auto digit = [&](const SortKey& key) {
      return static_cast<std::size_t>(((depth ? key.depthAndIndex : key.rank) >> shift) & (kDigits - 1));
    };
    std::array<std::uint32_t, kDigits> counts{};
    for (const SortKey& key : keys) ++counts[digit(key)];
    if (keys.empty() || counts[digit(keys.front())] == keys.size()) continue;
    std::uint32_t before = 0;
    for (std::uint32_t& count : counts) before += std::exchange(count, before);
    for (const SortKey& key : keys) scratch[counts[digit(key)]++] = key;
    keys.swap(scratch);
  }
}

bool ScreenComposer::OutsideView(const ViewVertex* v, int count, const CameraView& view) const {
  auto all = [&](auto outside) { return std::all_of(v, v + count, outside); };
  const float tx = view.tanHalfWidth(), ty = view.tanHalfHeight();
  return all([&](const ViewVertex& q) { return q.p.z < view.nearClip(); }) ||
         all([&](const ViewVertex& q) { return q.p.z > view.farClip(); }) ||
         all([&](const ViewVertex& q) { return q.p.x > q.p.z * tx; }) ||
         all([&](const ViewVertex& q) { return q.p.x < -q.p.z * tx; }) ||
         all([&](const ViewVertex& q) { return q.p.y > q.p.z * ty; }) ||
         all([&](const ViewVertex& q) { return q.p.y < -q.p.z * ty; });
}

int ScreenComposer::CutsFor(const ViewTriangle& t, const CameraView& view) const {
  float longest = 0.0f;
  float nearest = t[0].p.z;
  for (int i = 0; i < 3; ++i) {
    longest = std::max(longest, glm::length(t[(i + 1) % 3].p - t[i].p));
    nearest = std::min(nearest, t[i].p.z);
  }
  const float allowed = kMaxEdgeOverDepth * std::max(nearest, view.nearClip());
  int cuts = 0;
  while (cuts < kMaxCuts && longest > allowed) {
    longest *= 0.5f;
    ++cuts;
  }
  return cuts;
}

template <typename Leaf>
static void CutInFour(const std::array<Vec3, 3>& p, const std::array<Vec2, 3>& uv, int cuts, Leaf& leaf) {
  if (cuts == 0) {
    leaf(p, uv);
    return;
  }
  // Midpoints are computed from the edge's ends in a fixed order, so a neighbour that shares
  // the edge gets exactly the same point.
  auto mid3 = [](const Vec3& a, const Vec3& b) { return (a + b) * 0.5f; };
  auto mid2 = [](const Vec2& a, const Vec2& b) { return (a + b) * 0.5f; };
  const Vec3 m01 = mid3(p[0], p[1]), m12 = mid3(p[1], p[2]), m20 = mid3(p[2], p[0]);
  const Vec2 t01 = mid2(uv[0], uv[1]), t12 = mid2(uv[1], uv[2]), t20 = mid2(uv[2], uv[0]);
  CutInFour({p[0], m01, m20}, {uv[0], t01, t20}, cuts - 1, leaf);
  CutInFour({m01, p[1], m12}, {t01, uv[1], t12}, cuts - 1, leaf);
  CutInFour({m20, m12, p[2]}, {t20, t12, uv[2]}, cuts - 1, leaf);
  CutInFour({m01, m12, m20}, {t01, t12, t20}, cuts - 1, leaf);
}

void ScreenComposer::ComposeTriangles(const DrawList& list, const CameraView& view) {
  const auto& triangles = list.triangles();
  for (const DrawList::Group& group : list.groups()) {
    // One cut count for the whole group keeps the edges it shares inside closed.
    int cuts = 0;
    // Written in place: a triangle built aside and copied in costs more than the maths here.
    groupView_.resize(group.count);
    groupOutside_.resize(group.count);
    for (std::size_t k = 0; k < group.count; ++k) {
      ViewTriangle& v = groupView_[k];
      for (int c = 0; c < 3; ++c) {
        v[static_cast<std::size_t>(c)].p = view.ToView(triangles[group.first + k].corners[static_cast<std::size_t>(c)]);
        v[static_cast<std::size_t>(c)].uv = Vec2(0.0f);
      }
      groupOutside_[k] = OutsideView(v.data(), 3, view);
      if (!groupOutside_[k]) cuts = std::max(cuts, CutsFor(v, view));
    }
    for (std::size_t i = group.first; i < group.first + group.count; ++i) {
      const DrawList::Triangle& t = triangles[i];
      const ViewTriangle& v = groupView_[i - group.first];
      if (groupOutside_[i - group.first]) continue;
      const Vec3 viewNormal = glm::cross(v[1].p - v[0].p, v[2].p - v[0].p);
      if (glm::dot(viewNormal, viewNormal) <= 0.0f) continue;
      const bool facing = glm::dot(viewNormal, v[0].p) < 0.0f;
      if (!facing && !t.face.twoSided) continue;

      Color color = t.color;
      if (t.face.lit) {
        Vec3 normal = glm::normalize(glm::cross(t.corners[1] - t.corners[0], t.corners[2] - t.corners[0]));
        if (!facing) normal = -normal;
        const float diffuse = std::max(0.0f, glm::dot(normal, light_.towardLight));
        const float shade = light_.ambient + (1.0f - light_.ambient) * diffuse;
        color = {color.r * shade, color.g * shade, color.b * shade, color.a};
      }
      const auto bytes = color.ToBytes();
      auto leaf = [&](const std::array<Vec3, 3>& p, const std::array<Vec2, 3>&) {
        const std::size_t first = staging_.size();
        const std::size_t count = Emit({ViewVertex{p[0], {}}, ViewVertex{p[1], {}}, ViewVertex{p[2], {}}}, bytes, view);
        if (count) pieces_.push_back({0, 0, (p[0].z + p[1].z + p[2].z) / 3.0f, first, count, nullptr, bytes[3] < 255});
      };
      CutInFour({v[0].p, v[1].p, v[2].p}, {Vec2(0), Vec2(0), Vec2(0)}, cuts, leaf);
    }
  }
}

void ScreenComposer::ComposePictures(const DrawList& list, const CameraView& view) {
  for (const DrawList::Picture& picture : list.pictures()) {
    std::array<Vec3, 4> world = picture.corners;
    if (picture.faceCamera)
      for (Vec3& c : world) c = picture.center + view.right() * c.x + view.up() * c.y + view.forward() * c.z;
    const Rect& uv = picture.uv;
    const std::array<Vec2, 4> uvs{Vec2(uv.x, uv.y), Vec2(uv.x + uv.width, uv.y),
                                  Vec2(uv.x + uv.width, uv.y + uv.height), Vec2(uv.x, uv.y + uv.height)};
    std::array<ViewVertex, 4> v;
    for (int i = 0; i < 4; ++i) v[i] = {view.ToView(world[i]), uvs[i]};
    if (OutsideView(v.data(), 4, view)) continue;

    // A picture facing the camera projects without skew; one seen at an angle is cut up.
    const int cuts =
        picture.faceCamera ? 0 : std::max(CutsFor({v[0], v[1], v[2]}, view), CutsFor({v[0], v[2], v[3]}, view));
    const int cells = 1 << cuts;
    auto at = [&](int i, int j) {
      const float s = static_cast<float>(i) / cells, t = static_cast<float>(j) / cells;
      const Vec3 top = glm::mix(v[0].p, v[1].p, s), bottom = glm::mix(v[3].p, v[2].p, s);
      const Vec2 topUv = glm::mix(v[0].uv, v[1].uv, s), bottomUv = glm::mix(v[3].uv, v[2].uv, s);
      return ViewVertex{glm::mix(top, bottom, t), glm::mix(topUv, bottomUv, t)};
    };
    const auto bytes = picture.color.ToBytes();
    const std::size_t first = staging_.size();
    for (int j = 0; j < cells; ++j)
      for (int i = 0; i < cells; ++i) {
        const ViewVertex a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
        Emit({a, b, c}, bytes, view);
        Emit({a, c, d}, bytes, view);
      }
    const std::size_t count = staging_.size() - first;
    if (count == 0) continue;
    // Pictures sorted at one point draw a later sorting order a hair nearer.
    constexpr float kOrderStep = 1e-4f;
    const float depth = picture.sortPoint
                            ? view.ToView(*picture.sortPoint).z - kOrderStep * static_cast<float>(picture.sortingOrder)
                            : (v[0].p.z + v[1].p.z + v[2].p.z + v[3].p.z) / 4.0f;
    const bool blend = picture.texture != nullptr || bytes[3] < 255;
    if (picture.amongMeshes)
      pieces_.push_back({0, 0, depth, first, count, &picture.texture, blend});
    else
      pieces_.push_back({1, picture.sortingOrder, depth, first, count, &picture.texture, blend});
  }
}

std::size_t ScreenComposer::Emit(const ViewTriangle& t, const std::array<std::uint8_t, 4>& color,
                                 const CameraView& view) {
  ViewVertex clipped[kMaxPolygon];
  const float nearClip = view.nearClip();
  auto inFront = [&](const ViewVertex& q) { return q.p.z >= nearClip; };
  // Most triangles lie wholly in front of the near plane and are projected as they are.
  const bool whole = std::all_of(t.begin(), t.end(), inFront);
  const int n = whole ? 3 : ClipPolygon(t.data(), 3, clipped, inFront, [&](const ViewVertex& a, const ViewVertex& b) {
    const float s = (nearClip - a.p.z) / (b.p.z - a.p.z);
    return ViewVertex{a.p + (b.p - a.p) * s, a.uv + (b.uv - a.uv) * s};
  });
  if (n < 3) return 0;
  const ViewVertex* corners = whole ? t.data() : clipped;
  Vertex screen[kMaxPolygon];
  for (int i = 0; i < n; ++i) screen[i] = {view.ToScreen(corners[i].p), corners[i].uv, color};
  const std::size_t before = staging_.size();
  Append(screen, n, staging_);
  return staging_.size() - before;
}

void ScreenComposer::Append(const Vertex* polygon, int count, std::vector<Vertex>& out) const {
  Vertex poly[kMaxPolygon];
  std::copy(polygon, polygon + count, poly);
  const bool inGuard = std::all_of(poly, poly + count, [&](const Vertex& v) {
    return v.position.x >= guard_.x && v.position.y >= guard_.y && v.position.x <= guard_.x + guard_.width &&
           v.position.y <= guard_.y + guard_.height;
  });
  if (!inGuard) count = ClipToRect(poly, count, guard_);
  if (count < 3) return;
  for (int i = 0; i < count; ++i)
    poly[i].position = {RoundHalfAway(poly[i].position.x), RoundHalfAway(poly[i].position.y)};
  for (int i = 1; i + 1 < count; ++i) {
    out.push_back(poly[0]);
    out.push_back(poly[i]);
    out.push_back(poly[i + 1]);
  }
}

void ScreenComposer::Push(const std::shared_ptr<const Texture>* texture, bool blend, const Vertex* v,
                          std::size_t count) {
  if (count == 0) return;
  const Texture* raw = texture ? texture->get() : nullptr;
  if (commands_.empty() || commands_.back().kind != CommandKind::Triangles || commands_.back().texture.get() != raw ||
      commands_.back().blend != blend) {
    Command command;
    command.first = vertices_.size();
    if (texture) command.texture = *texture;
    command.blend = blend;
    commands_.push_back(std::move(command));
  }
  // A vertex at a time: a piece is a few of them, for which a block copy costs more.
  for (std::size_t i = 0; i < count; ++i) vertices_.push_back(v[i]);
  commands_.back().count += count;
}

void ScreenComposer::ComposeCanvas(const DrawList& list, const Rect& gameArea, std::size_t first) {
  const Vec2 origin = gameArea.position();
  const Vec2 scale = gameArea.size() / Vec2(Canvas::kReferenceWidth, Canvas::kReferenceHeight);
  std::vector<Vertex>& out = canvasStaging_;
  for (std::size_t at = first; at < list.uiItems().size(); ++at) {
    const DrawList::UIItem& item = list.uiItems()[at];
    if (item.kind == DrawList::UIKind::Text) {
      const DrawList::Text& text = list.texts()[item.index];
      const Vec2 p = origin + text.rect.position() * scale;
      const Vec2 size = text.rect.size() * scale;
      const int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale.y)));
      commands_.push_back({CommandKind::Text, 0, 0, nullptr, true, texts_.size()});
      texts_.push_back({&text, {p.x, p.y, size.x, size.y}, pixels});
      continue;
    }
    const DrawList::UIShape& shape = list.uiShapes()[item.index];
    const auto bytes = shape.color.ToBytes();
    out.clear();
    for (std::size_t i = shape.first; i + 2 < shape.first + shape.count; i += 3) {
      Vertex tri[3];
      for (int k = 0; k < 3; ++k) {
        const DrawList::UIVertex& u = list.uiVertices()[i + static_cast<std::size_t>(k)];
        tri[k] = {origin + u.position * scale, u.uv, bytes};
      }
      Append(tri, 3, out);
    }
    Push(shape.texture ? &shape.texture : nullptr, shape.texture != nullptr || bytes[3] < 255, out.data(), out.size());
  }
}

}  // namespace engine
