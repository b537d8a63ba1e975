/*
 * Builds the crowd scenery out of quads and simple meshes each time Draw runs. Draw goes through
 * the tiers from the court outwards, adding a riser, a step and that tier's fans, then closes the
 * rear with a wall and a banner. SeatPosition repeats the tier arithmetic of Draw, so the two must
 * change together or the fans will float above their steps or sink into them.
 */
#include "scene/court/StandsVisual.h"

#include <algorithm>
#include <array>

#include "engine/render/MeshRenderer.h"
#include "scene/builders/CourtLayout.h"
#include "scene/court/VisualShapes.h"
#include "scene/Palette.h"

using engine::Color;
using engine::DrawList;
using engine::MeshShape;
using engine::Vec3;

namespace {

constexpr float kFrontZ = 52.0f;
constexpr float kTierDepth = 7.0f;
constexpr float kTierRise = 4.5f;
constexpr float kHalfWidth = 44.0f;
constexpr float kFanSpacing = 7.0f;

// The seat is a point on the step's surface and each part is offset from it; negative z faces the
// court.
void SeatedFan(DrawList& list, const Vec3& seat, const Color& shirt, const Color& skin) {
  list.AddMesh(MeshShape::Cube, VisualShapes::Box(seat + Vec3(0, 2.6f, 0), {2.8f, 3.6f, 1.8f}), shirt);
  list.AddMesh(MeshShape::Sphere, VisualShapes::Box(seat + Vec3(0, 5.3f, 0), Vec3(2.0f)), skin);
  // Knees forward over the step below, and arms resting at the sides.
  list.AddMesh(MeshShape::Cube, VisualShapes::Box(seat + Vec3(0, 0.9f, -1.6f), {2.6f, 1.0f, 2.2f}),
               Palette::kCrowdTrousers);
  for (float side : {-1.0f, 1.0f})
    list.AddMesh(MeshShape::Cube, VisualShapes::Box(seat + Vec3(side * 1.7f, 2.4f, -0.3f), {0.7f, 2.8f, 0.8f}), shirt);
}

}  // namespace

// Seat 5 of the 11 is the middle of the row before the stagger. Tier 0, seat 0 gives x = 7 * (0 -
// 5) - 1.75 = -36.75, a height of 4.5 above the floor and z = 52 + 3.5 = 55.5.
engine::Vec3 StandsVisual::SeatPosition(int tier, int seat) {
  const float z = kFrontZ + kTierDepth * static_cast<float>(tier);
  const float y1 = CourtLayout::floorY + kTierRise * static_cast<float>(tier + 1);
  // Each row shifts by half a seat so heads show between those in front.
  const float x =
      kFanSpacing * (static_cast<float>(seat) - 0.5f * (kFansPerTier - 1)) + (tier % 2 ? 0.5f : -0.5f) * 3.5f;
  return {x, y1, z + 0.5f * kTierDepth};
}

void StandsVisual::Draw(DrawList& list) const {
  const float floorY = CourtLayout::floorY;
  for (int t = 0; t < kTiers; ++t) {
    const float z = kFrontZ + kTierDepth * static_cast<float>(t);
    const float y0 = floorY + kTierRise * static_cast<float>(t), y1 = y0 + kTierRise;
    // The riser facing the court and the step on top.
    list.AddQuad({-kHalfWidth, y0, z}, {-kHalfWidth, y1, z}, {kHalfWidth, y1, z}, {kHalfWidth, y0, z},
                 Palette::kStandRiser);
    list.AddQuad({-kHalfWidth, y1, z}, {-kHalfWidth, y1, z + kTierDepth}, {kHalfWidth, y1, z + kTierDepth},
                 {kHalfWidth, y1, z}, Palette::kStandStep);
    for (int i = 0; i < kFansPerTier; ++i) {
      // Entries are only compared with the seat index, so duplicates and numbers outside the row
      // have no effect.
      if (t == 0 && std::find(freeFrontSeats_.begin(), freeFrontSeats_.end(), i) != freeFrontSeats_.end()) continue;
      // Derived from the indices alone, so a fan keeps the same colours from frame to frame.
      // Halving it for the skin makes skins change at a different pace from shirts.
      const std::size_t pick = static_cast<std::size_t>(i * 7 + t * 3);
      SeatedFan(list, SeatPosition(t, i), Palette::kCrowdShirts[pick % Palette::kCrowdShirts.size()],
                Palette::kSkins[(pick / 2) % Palette::kSkins.size()]);
    }
  }
  const float backZ = kFrontZ + kTierDepth * kTiers;
  const float top = floorY + kTierRise * kTiers + 22.0f;
  list.AddQuad({-kHalfWidth, floorY, backZ}, {-kHalfWidth, top, backZ}, {kHalfWidth, top, backZ},
               {kHalfWidth, floorY, backZ}, Palette::kStandWall, {.lit = false});
  // A bright banner along the wall above the crowd.
  const float bannerY = floorY + kTierRise * kTiers + 9.0f;
  // Held 0.1 in front of the wall, since two quads in the same plane would flicker.
  list.AddQuad({-kHalfWidth, bannerY, backZ - 0.1f}, {-kHalfWidth, bannerY + 3.0f, backZ - 0.1f},
               {kHalfWidth, bannerY + 3.0f, backZ - 0.1f}, {kHalfWidth, bannerY, backZ - 0.1f}, Palette::kBanner,
               {.lit = false});
}
