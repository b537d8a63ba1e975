/*
 * Draws one centre square and a ring of eight smaller ones as flat, unlit quads. Draw takes the
 * colour from the object's material and the size from the x component of its world scale, so
 * whatever animates those two animates the splash.
 */
#include "scene/effects/BounceSplashVisual.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "presentation/BlockDisapear.h"
#include "scene/builders/CourtLayout.h"

using engine::Vec3;

namespace {

// Here half is half the side length and turn is in radians about the vertical axis.
void FlatSquare(engine::DrawList& list, const Vec3& centre, float half, float turn, const engine::Color& color) {
  const float c = std::cos(turn) * half, s = std::sin(turn) * half;
  list.AddQuad(centre + Vec3(-c + s, 0, -s - c), centre + Vec3(-c - s, 0, -s + c), centre + Vec3(c - s, 0, s + c),
               centre + Vec3(c + s, 0, s - c), color, {.lit = false, .twoSided = true});
}

}  // namespace

void BounceSplashVisual::Draw(engine::DrawList& list) const {
  const auto* mesh = gameObject().GetComponent<engine::MeshRenderer>();
  if (!mesh || !mesh->material().HasColor(BlockDisapear::kTintColor)) return;
  const engine::Color color = mesh->material().GetColor(BlockDisapear::kTintColor);
  if (color.a <= 0.0f) return;
  const float scale = transform().lossyScale().x;
  // On the table top, whatever height the object was put at.
  Vec3 centre = transform().position();
  // The small lift keeps the squares out of the table top's own plane.
  centre.y = CourtLayout::tableTop + 0.03f;
  FlatSquare(list, centre, 0.45f * scale, 0.4f, color);
  constexpr int kBlocks = 8;
  for (int i = 0; i < kBlocks; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kBlocks;
    // Even blocks are larger and lie further out than odd ones: at scale 1 they sit at 1.25 with a
    // side of 0.44, against 0.95 and 0.32.
    const float reach = (i % 2 ? 0.95f : 1.25f) * scale;
    FlatSquare(list, centre + Vec3(std::cos(angle) * reach, 0, std::sin(angle) * reach),
               (i % 2 ? 0.16f : 0.22f) * scale, angle, color);
  }
}
