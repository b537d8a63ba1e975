// The player's paddle as it is seen from behind: a round red blade standing upright toward the
// table, with a dark rim and a wooden handle below it. Drawn at its object's transform, so it
// follows the drag. Main thread only.
#pragma once

#include "engine/base/Color.h"
#include "engine/render/Drawable.h"

class PaddleVisual : public engine::Drawable {
 public:
  // World units across the blade.
  static constexpr float kBladeSize = 2.3f;

  PaddleVisual() = default;
  explicit PaddleVisual(const engine::Color& rubber) : rubber_(rubber) {}

  void Draw(engine::DrawList& list) const override;

 private:
  engine::Color rubber_ = engine::Color::FromBytes(230, 40, 50);
};
