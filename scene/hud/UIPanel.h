// A rounded panel filling its RectTransform on a canvas, with an optional darker rim: the
// backing of the top bar and the tutorial card. Put it on an object created before the texts
// that lie on it, since a canvas draws in hierarchy order. Main thread only.
#pragma once

#include "engine/base/Color.h"
#include "engine/render/Drawable.h"

class UIPanel : public engine::Drawable {
 public:
  UIPanel(const engine::Color& fill, float cornerRadius, const engine::Color& rim = engine::kClear,
          float rimWidth = 0.0f)
      : fill_(fill), rim_(rim), radius_(cornerRadius), rimWidth_(rimWidth) {}

  void Draw(engine::DrawList& list) const override;

 private:
  engine::Color fill_;
  engine::Color rim_;
  float radius_;
  float rimWidth_;
};
