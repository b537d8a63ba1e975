// The song progress bar's look: a rounded dark track, a rounded bright fill as long as the
// UIImage's fill amount on the same object, and an empty star slot at each star threshold
// (the earned star icons are drawn over them by their own objects). The UIImage keeps the
// value; this only draws it. Main thread only.
#pragma once

#include <array>

#include "engine/base/Color.h"
#include "engine/render/Drawable.h"
#include "progress/StarRule.h"

class ProgressBarLook : public engine::Drawable {
 public:
  // Where the star slots sit along the bar: the star rule's thresholds, since the fill is the
  // song progress.
  static constexpr std::array<float, 3> kStarThresholds = {StarRule::kOneStar, StarRule::kTwoStars,
                                                           StarRule::kThreeStars};

  ProgressBarLook(const engine::Color& fill, const engine::Color& track) : fill_(fill), track_(track) {}

  void Draw(engine::DrawList& list) const override;

 private:
  engine::Color fill_;
  engine::Color track_;
};
