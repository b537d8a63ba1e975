// The spectators' stands behind the opponent's end: stepped tiers under a back wall, with a
// row of seated fans on each tier in a mix of shirt colours. The fans sit still; a cheering
// crowd can replace them later. World coordinates from CourtLayout. Main thread only.
#pragma once

#include "engine/render/Drawable.h"

class StandsVisual : public engine::Drawable {
 public:
  static constexpr int kTiers = 3;
  static constexpr int kFansPerTier = 11;

  void Draw(engine::DrawList& list) const override;
};
