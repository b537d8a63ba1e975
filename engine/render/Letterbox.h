// Where the portrait game area sits in an output of any size: the largest 9:16 rectangle,
// centred, with bars left and right or above and below. Whole pixels, so the bars keep crisp
// edges. The window, its input and the renderer all place the game with it.
#pragma once

#include "engine/base/Rect.h"

namespace engine {

class Letterbox {
 public:
  // Width over height of the game area.
  static constexpr float kAspect = 9.0f / 16.0f;

  // The game area in output pixels (empty for an empty output).
  static Rect Fit(int width, int height);
};

}  // namespace engine
