// A box-shaped trigger volume: a size around a centre offset, scaled by the object's lossy
// scale. In world space the box stays axis-aligned: the object's rotation moves the centre
// offset but does not turn the box. The paddles, table and net zones are upright boxes, so
// this is all the game needs. Main thread only.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(const Vec3& size = Vec3(1.0f), const Vec3& localCenter = Vec3(0.0f));

  const Vec3& size() const { return size_; }
  // Negative extents are bad data: they warn and become 0.
  void SetSize(const Vec3& size);
  // Half the world-space size along each world axis.
  Vec3 worldHalfExtents() const;
  Volume worldVolume() const override { return {Shape::Box, worldCenter(), 0.0f, worldHalfExtents()}; }

 private:
  Vec3 size_{1.0f};
};

}  // namespace engine
