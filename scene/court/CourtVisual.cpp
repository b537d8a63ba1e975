#include "scene/court/CourtVisual.h"

#include "engine/render/MeshRenderer.h"
#include "scene/builders/CourtLayout.h"
#include "scene/court/VisualShapes.h"

using engine::DrawList;
using engine::MeshShape;
using engine::Vec3;

namespace {

constexpr float kTopThickness = 0.35f;
constexpr float kEdgeLine = 0.28f;
// Wide enough to cover a whole pixel all the way to the net, so it never breaks up into dashes.
constexpr float kCentreLine = 0.24f;
constexpr float kLineLift = 0.01f;  // just above the top, so the lines never sink into it
constexpr float kNetOverhang = 0.8f;
constexpr float kLegInset = 1.2f;
constexpr float kLegHalf = 0.3f;

// A flat strip on the plane y from (x0, z0) to (x1, z1), facing up.
void Strip(DrawList& list, float x0, float z0, float x1, float z1, float y, const engine::Color& color) {
  list.AddQuad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, color, {.lit = false});
}

}  // namespace

void CourtVisual::Draw(DrawList& list) const {
  const float midZ = 0.5f * (CourtLayout::tableNearZ + CourtLayout::tableFarZ);
  const float floorY = CourtLayout::floorY;
  // The mat around the table inside a white border, and the hall floor around both: pieces
  // side by side, never stacked, since faces on one plane cannot be ordered far to near.
  const float mx = 18.4f, mz0 = midZ - 25.4f, mz1 = midZ + 25.4f, b = 0.6f;
  Strip(list, -mx, mz0, mx, mz1, floorY, colors_.mat);
  Strip(list, -mx - b, mz0 - b, mx + b, mz0, floorY, colors_.lines);
  Strip(list, -mx - b, mz1, mx + b, mz1 + b, floorY, colors_.lines);
  Strip(list, -mx - b, mz0, -mx, mz1, floorY, colors_.lines);
  Strip(list, mx, mz0, mx + b, mz1, floorY, colors_.lines);
  const float fx = 70.0f, fz0 = -40.0f, fz1 = 130.0f, ox = mx + b, oz0 = mz0 - b, oz1 = mz1 + b;
  Strip(list, -fx, fz0, fx, oz0, floorY, colors_.floor);
  Strip(list, -fx, oz1, fx, fz1, floorY, colors_.floor);
  Strip(list, -fx, oz0, -ox, oz1, floorY, colors_.floor);
  Strip(list, ox, oz0, fx, oz1, floorY, colors_.floor);
  DrawTable(list);
  DrawNet(list);
}

void CourtVisual::DrawTable(DrawList& list) const {
  const float w = CourtLayout::tableHalfWidth;
  const float z0 = CourtLayout::tableNearZ, z1 = CourtLayout::tableFarZ;
  const float y = CourtLayout::tableTop;
  // The top as one face and the rim as four sides, so no hidden face is ever painted over it.
  Strip(list, -w, z0, w, z1, y, colors_.tableTop);
  const float yb = y - kTopThickness;
  list.AddQuad({-w, yb, z0}, {-w, y, z0}, {w, y, z0}, {w, yb, z0}, colors_.tableRim);
  list.AddQuad({w, yb, z1}, {w, y, z1}, {-w, y, z1}, {-w, yb, z1}, colors_.tableRim);
  list.AddQuad({-w, yb, z1}, {-w, y, z1}, {-w, y, z0}, {-w, yb, z0}, colors_.tableRim);
  list.AddQuad({w, yb, z0}, {w, y, z0}, {w, y, z1}, {w, yb, z1}, colors_.tableRim);

  const float ly = y + kLineLift;
  Strip(list, -w, z0, -w + kEdgeLine, z1, ly, colors_.lines);
  Strip(list, w - kEdgeLine, z0, w, z1, ly, colors_.lines);
  Strip(list, -w, z0, w, z0 + kEdgeLine, ly, colors_.lines);
  Strip(list, -w, z1 - kEdgeLine, w, z1, ly, colors_.lines);
  Strip(list, -0.5f * kCentreLine, z0, 0.5f * kCentreLine, z1, ly, colors_.lines);

  // Four-sided legs: a cap hidden under the table would still be painted over it.
  const float legTop = yb, legBottom = CourtLayout::floorY;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {z0 + kLegInset, z1 - kLegInset}) {
      const Vec3 c(sx * (w - kLegInset), 0.0f, sz);
      const Vec3 corners[] = {c + Vec3(-kLegHalf, 0, -kLegHalf), c + Vec3(kLegHalf, 0, -kLegHalf),
                              c + Vec3(kLegHalf, 0, kLegHalf), c + Vec3(-kLegHalf, 0, kLegHalf)};
      for (int i = 0; i < 4; ++i) {
        const Vec3 a = corners[i], b = corners[(i + 1) % 4];
        list.AddQuad(a + Vec3(0, legBottom, 0), a + Vec3(0, legTop, 0), b + Vec3(0, legTop, 0),
                     b + Vec3(0, legBottom, 0), colors_.legs);
      }
    }
}

void CourtVisual::DrawNet(DrawList& list) const {
  const float w = CourtLayout::tableHalfWidth + kNetOverhang;
  const float y = CourtLayout::tableTop, h = CourtLayout::netHeight, z = CourtLayout::netZ;
  list.AddQuad({-w, y, z}, {-w, y + h, z}, {w, y + h, z}, {w, y, z}, colors_.net, {.lit = false, .twoSided = true});
  list.AddMesh(MeshShape::Cube, VisualShapes::Box({0.0f, y + h, z}, {2.0f * w, 0.22f, 0.12f}), colors_.netBand);
  for (float side : {-1.0f, 1.0f})
    list.AddMesh(MeshShape::Cylinder, VisualShapes::Box({side * w, y + 0.5f * h, z}, {0.25f, h + 0.2f, 0.25f}),
                 colors_.legs);
}
