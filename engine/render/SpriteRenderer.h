// Draws a sprite in the scene at its object's Transform, tinted by a colour. Higher sorting
// orders are drawn later (on top). Fades go through color()/SetColor(). The sprite lies in its
// object's local x-y plane, or, facing the camera, stands upright in front of it at the
// object's position, sized by its scale. Sprites are drawn over the scene's meshes unless set
// to sort among them. Main thread only.
#pragma once

#include <optional>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/base/Color.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(Sprite sprite) : sprite_(std::move(sprite)) {}

  const Sprite& sprite() const { return sprite_; }
  void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
  engine::Color color() const { return color_; }
  void SetColor(const engine::Color& color) { color_ = color; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool faceCamera() const { return faceCamera_; }
  void SetFaceCamera(bool face) { faceCamera_ = face; }
  // Sorted far to near with the meshes (so faces in front hide it) instead of drawn over them.
  bool amongMeshes() const { return amongMeshes_; }
  void SetAmongMeshes(bool among) { amongMeshes_ = among; }
  // Among the meshes, sorted as if it stood at this world point rather than at its centre, and
  // among sprites sorted at the same point by sorting order: pictures lying on one surface
  // (decals) then keep their order however they overlap.
  const std::optional<Vec3>& sortPoint() const { return sortPoint_; }
  void SetSortPoint(std::optional<Vec3> point) { sortPoint_ = point; }

 private:
  Sprite sprite_;
  Color color_ = kWhite;
  int sortingOrder_ = 0;
  bool faceCamera_ = false;
  bool amongMeshes_ = false;
  std::optional<Vec3> sortPoint_;
};

}  // namespace engine
