// Shows a texture made in code (the waveform strip) on the canvas, inside its object's
// RectTransform, tinted. uvRect picks the part of the texture shown, 0..1 from its top-left.
// Main thread only.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

class RawImage : public Component {
 public:
  explicit RawImage(std::shared_ptr<Texture> texture = nullptr) : texture_(std::move(texture)) {}

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
  engine::Color color() const { return color_; }
  void SetColor(const engine::Color& color) { color_ = color; }
  const Rect& uvRect() const { return uvRect_; }
  // Scrolling the rect scrolls the picture.
  void SetUVRect(const Rect& uv) { uvRect_ = uv; }

 private:
  std::shared_ptr<Texture> texture_;
  Color color_ = kWhite;
  Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
