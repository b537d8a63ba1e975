// A gold five-pointed star with a dark outline, filling its RectTransform: an earned star on
// the progress bar. It shows while its object is active. Main thread only.
#pragma once

#include "engine/base/Color.h"
#include "engine/render/Drawable.h"

class StarIcon : public engine::Drawable {
 public:
  explicit StarIcon(const engine::Color& gold) : gold_(gold) {}

  void Draw(engine::DrawList& list) const override;

 private:
  engine::Color gold_;
};
