/*
 * Compares the output's shape with kAspect, keeps the limiting side whole and rounds the other.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect Letterbox::Fit(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  if (w / h > kAspect) {
    // At 1920 x 1080, 607.5 rounds to 608 and the left bar is 656 wide.
    const float areaWidth = std::min(w, std::round(h * kAspect));
    return {std::floor((w - areaWidth) * 0.5f), 0.0f, areaWidth, h};
  }
  const float areaHeight = std::min(h, std::round(w / kAspect));
  return {0.0f, std::floor((h - areaHeight) * 0.5f), w, areaHeight};
}

}  // namespace engine
