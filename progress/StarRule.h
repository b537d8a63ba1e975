// How a play-through's song progress (onsets passed over onsets in the song, 0 to 1) becomes
// zero to three stars. Every comparison is strict, in single precision: a progress exactly on
// a threshold earns the lower count. The result screen, the in-match star tracker and the
// headless report all use it.
#pragma once

class StarRule {
 public:
  StarRule() = delete;

  static constexpr float kOneStar = 0.3f;
  static constexpr float kTwoStars = 0.6f;
  static constexpr float kThreeStars = 0.9f;

  // More than 0.9 gives 3, more than 0.6 gives 2, more than 0.3 gives 1, anything else 0.
  static constexpr int StarsForProgress(float progress) {
    if (progress > kThreeStars) return 3;
    if (progress > kTwoStars) return 2;
    if (progress > kOneStar) return 1;
    return 0;
  }
};
