// A picture to draw: a rectangle of a texture and the pivot it is placed and turned about.
// A small value; copies share the texture. A sprite without a texture draws nothing.
#pragma once

#include <memory>

#include "engine/base/Math.h"
#include "engine/base/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  Sprite() = default;
  // The whole texture, pivot in the middle.
  explicit Sprite(const std::shared_ptr<Texture>& texture);
  // `rect` in texture pixels (top-left origin); a rect reaching outside the texture warns and is
  // cut to it. `pivot` runs 0..1 across the rect from its top-left corner.
  Sprite(std::shared_ptr<Texture> texture, const Rect& rect, const Vec2& pivot = Vec2(0.5f),
         float pixelsPerUnit = kDefaultPixelsPerUnit);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  const Vec2& pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The size in world units when drawn in the scene at scale 1.
  Vec2 worldSize() const { return rect_.size() / pixelsPerUnit_; }

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vec2 pivot_{0.5f};
  float pixelsPerUnit_ = kDefaultPixelsPerUnit;
};

}  // namespace engine
