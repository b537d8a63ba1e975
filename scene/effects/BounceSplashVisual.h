// The splash the ball leaves on the table at a bounce: a flat burst of small square blocks
// around a centre block, lying on the table top under its object. It is drawn in the
// "_TintColor" of the material on its object's MeshRenderer (which itself stays disabled), so
// the effect fade that drives that colour fades the splash. Main thread only.
#pragma once

#include "engine/render/Drawable.h"

class BounceSplashVisual : public engine::Drawable {
 public:
  void Draw(engine::DrawList& list) const override;
};
