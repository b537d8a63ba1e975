// The table on the landing map in the match's lower right corner, drawn over the paint: the
// table seen from above (a light wash of its blue, its edges, the centre line and the net),
// placed by the same court area the painter maps the landings with, so each splash lies where
// the ball was struck: the player's end at the map's foot, the opponent's at its head. Without
// it the map is a blank white card until the first landing, and its paint lies on nothing.
// Put it on an object under the painted image, filling the same rectangle. Main thread only.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Rect.h"
#include "engine/render/Drawable.h"

class LandingMapLook : public engine::Drawable {
 public:
  // The court area the map stands for (x across, z along): its near left corner and its size.
  LandingMapLook(engine::Vec2 courtCorner, engine::Vec2 courtSize, const engine::Color& table, const engine::Color& net)
      : corner_(courtCorner), size_(courtSize), table_(table), net_(net) {}

  void Draw(engine::DrawList& list) const override;

  // Where the court point (x across, z along) lies on a map drawn in `map`: x to the right,
  // z upward from the map's foot.
  engine::Vec2 OnMap(const engine::Rect& map, float x, float z) const;
  // The table's top on a map drawn in `map`.
  engine::Rect TableOnMap(const engine::Rect& map) const;

 private:
  engine::Vec2 corner_;
  engine::Vec2 size_;
  engine::Color table_;
  engine::Color net_;
};
