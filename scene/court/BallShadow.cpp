/*
 * Draws a soft dark disc on the table or floor under the ball. Draw finds which of the two lies
 * below, and the ball's height above it makes the disc fainter and smaller until it is skipped.
 */
#include "scene/court/BallShadow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "scene/builders/CourtLayout.h"

using engine::Vec3;

float BallShadow::SurfaceUnder(float x, float z) {
  const bool overTable =
      std::abs(x) <= CourtLayout::tableHalfWidth && z >= CourtLayout::tableNearZ && z <= CourtLayout::tableFarZ;
  return overTable ? CourtLayout::tableTop : CourtLayout::floorY;
}

// Gives 0.55 at contact, 0.275 at half of kFadeHeight and 0 from kFadeHeight up; the clamp holds a
// ball below the surface at 0.55.
float BallShadow::OpacityAt(float height) { return 0.55f * std::clamp(1.0f - height / kFadeHeight, 0.0f, 1.0f); }

std::shared_ptr<const engine::Texture> BallShadow::SoftDisc() {
  // Built on first use and shared by all later draws.
  static const std::shared_ptr<const engine::Texture> disc = [] {
    constexpr int kSize = 32;
    auto texture = std::make_shared<engine::Texture>(kSize, kSize, engine::kClear, "ballShadow");
    const float r = 0.5f * kSize;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
        // Solid up to d = 0.6, then fading to 0 at the rim: d = 0.8 gives 0.5.
        if (d < 1.0f) texture->SetPixel(x, y, engine::Color(0.0f, 0.0f, 0.0f, std::min(1.0f, 2.5f * (1.0f - d))));
      }
    texture->Apply();
    return texture;
  }();
  return disc;
}

void BallShadow::Draw(engine::DrawList& list) const {
  const Vec3 ball = transform().position();
  const float surface = SurfaceUnder(ball.x, ball.z);
  // Measured from the ball's lowest point, so a resting ball has height 0.
  const float height = ball.y - CourtLayout::ballRadius - surface;
  const float opacity = OpacityAt(height);
  if (opacity <= 0.0f) return;
  const float r = kRadius * (1.0f - 0.4f * std::clamp(height / kFadeHeight, 0.0f, 1.0f));
  const float y = surface + 0.02f;
  engine::DrawList::Picture picture;
  picture.corners = {Vec3(ball.x - r, y, ball.z + r), Vec3(ball.x + r, y, ball.z + r), Vec3(ball.x + r, y, ball.z - r),
                     Vec3(ball.x - r, y, ball.z - r)};
  picture.texture = SoftDisc();
  picture.color = engine::Color(1.0f, 1.0f, 1.0f, opacity);
  picture.sortingOrder = -1;  // under the sprites that play over the court
  list.AddPicture(std::move(picture));
}
