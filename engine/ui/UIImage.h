// A sprite on the canvas, tinted, drawn inside its object's RectTransform. Only fillAmount()
// of it is shown: from the left (horizontal), from the bottom (vertical) or clockwise from
// the top (radial) - the song progress bar and the combo ring. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/base/Color.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial };

class UIImage : public Component {
 public:
  UIImage() = default;
  explicit UIImage(Sprite sprite) : sprite_(std::move(sprite)) {}

  const Sprite& sprite() const { return sprite_; }
  void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
  engine::Color color() const { return color_; }
  void SetColor(const engine::Color& color) { color_ = color; }
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1, so a tween may overshoot freely.
  void SetFillAmount(float amount);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }

 private:
  Sprite sprite_;
  Color color_ = kWhite;
  float fillAmount_ = 1.0f;
  FillMethod fillMethod_ = FillMethod::Horizontal;
};

}  // namespace engine
