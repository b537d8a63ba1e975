// An axis-aligned rectangle: a corner and a size. In textures and on the UI canvas, (x, y) is
// the top-left corner and y grows downwards, like the pointer's screen coordinates.
#pragma once

#include "engine/base/Math.h"

namespace engine {

struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  Vec2 position() const { return {x, y}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + 0.5f * width, y + 0.5f * height}; }
  // Edges on the top and left are inside, those on the bottom and right are not.
  bool Contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
