// The spectators' stands behind the opponent's end: stepped tiers under a back wall, with a
// row of seated fans on each tier in a mix of shirt colours. The fans drawn here sit still;
// seats can be left free for animated fans, who sit where SeatPosition says. World coordinates
// from CourtLayout. Main thread only.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Drawable.h"

class StandsVisual : public engine::Drawable {
 public:
  static constexpr int kTiers = 3;
  static constexpr int kFansPerTier = 11;

  StandsVisual() = default;
  // Seats of the front tier (0 to kFansPerTier - 1) drawn empty.
  explicit StandsVisual(std::vector<int> freeFrontSeats) : freeFrontSeats_(std::move(freeFrontSeats)) {}

  // Where a fan sits: the top of the step, in the middle of the seat.
  static engine::Vec3 SeatPosition(int tier, int seat);

  void Draw(engine::DrawList& list) const override;

 private:
  std::vector<int> freeFrontSeats_;
};
