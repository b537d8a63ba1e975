/*
 * Builds a sprite from a texture and a pixel rectangle, replacing a bad scale with the default and
 * trimming the rectangle to the texture, with a logged warning for each.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {

Rect WholeOf(const Texture* texture) {
  if (!texture) return {};
  return {0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

}  // namespace

Sprite::Sprite(const std::shared_ptr<Texture>& texture) : Sprite(texture, WholeOf(texture.get())) {}

Sprite::Sprite(std::shared_ptr<Texture> texture, const Rect& rect, const Vec2& pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {
  // Written as a negated test so that NaN is caught along with zero and negatives; worldSize()
  // divides by this value.
  if (!(pixelsPerUnit_ > 0.0f)) {
    Log::Warning("RENDER: sprite pixels per unit " + std::to_string(pixelsPerUnit) + " is not positive, using " +
                 std::to_string(kDefaultPixelsPerUnit));
    pixelsPerUnit_ = kDefaultPixelsPerUnit;
  }
  // With no texture there are no bounds to cut to, so the rect stays as given.
  if (!texture_) return;
  const Rect whole = WholeOf(texture_.get());
  const float left = std::clamp(rect.x, 0.0f, whole.width);
  const float top = std::clamp(rect.y, 0.0f, whole.height);
  // Using left as the lower bound keeps the width from going negative: x 50, width 30 on a
  // 64-pixel texture gives 50 to 64, width 14.
  const float right = std::clamp(rect.x + rect.width, left, whole.width);
  const float bottom = std::clamp(rect.y + rect.height, top, whole.height);
  const Rect cut{left, top, right - left, bottom - top};
  if (cut != rect) {
    Log::Warning("RENDER: sprite rect (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " +
                 std::to_string(rect.width) + ", " + std::to_string(rect.height) + ") reaches outside texture '" +
                 texture_->name() + "', cut to it");
    rect_ = cut;
  }
}

}  // namespace engine
