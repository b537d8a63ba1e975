#include "scene/hud/LandingMapLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "scene/builders/CourtLayout.h"

namespace {

// Line widths in canvas pixels: the table's edges, the net across it, the centre line.
constexpr float kEdge = 2.0f;
constexpr float kNet = 3.0f;
constexpr float kCentre = 1.0f;
// The wash over the table's top: enough to read as the table, little enough that the paint on
// it keeps its colours.
constexpr float kWash = 0.18f;

}  // namespace

engine::Vec2 LandingMapLook::OnMap(const engine::Rect& map, float x, float z) const {
  return {map.x + (x - corner_.x) / size_.x * map.width, map.y + map.height - (z - corner_.y) / size_.y * map.height};
}

engine::Rect LandingMapLook::TableOnMap(const engine::Rect& map) const {
  const engine::Vec2 farLeft = OnMap(map, -CourtLayout::tableHalfWidth, CourtLayout::tableFarZ);
  const engine::Vec2 nearRight = OnMap(map, CourtLayout::tableHalfWidth, CourtLayout::tableNearZ);
  return {farLeft.x, farLeft.y, nearRight.x - farLeft.x, nearRight.y - farLeft.y};
}

void LandingMapLook::Draw(engine::DrawList& list) const {
  const auto* rect = gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  const engine::Rect table = TableOnMap(rect->canvasRect());
  list.AddUIRect(table, engine::Color(table_.r, table_.g, table_.b, kWash * table_.a));
  list.AddUIRect({table.x, table.y, table.width, kEdge}, table_);
  list.AddUIRect({table.x, table.y + table.height - kEdge, table.width, kEdge}, table_);
  list.AddUIRect({table.x, table.y, kEdge, table.height}, table_);
  list.AddUIRect({table.x + table.width - kEdge, table.y, kEdge, table.height}, table_);
  list.AddUIRect({table.center().x - 0.5f * kCentre, table.y, kCentre, table.height}, table_);
  const float netY = OnMap(rect->canvasRect(), 0.0f, CourtLayout::netZ).y;
  list.AddUIRect({table.x - kEdge, netY - 0.5f * kNet, table.width + 2.0f * kEdge, kNet}, net_);
}
