#include "engine/ui/UIImage.h"

#include <algorithm>

namespace engine {

void UIImage::SetFillAmount(float amount) {
  // NaN is not greater than 0, so it shows nothing rather than poisoning the renderer.
  fillAmount_ = amount > 0.0f ? std::min(amount, 1.0f) : 0.0f;
}

}  // namespace engine
