// A spherical trigger volume: a radius around a centre offset, scaled by the largest axis of
// the object's lossy scale (so it stays a sphere). Main thread only.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f, const Vec3& localCenter = Vec3(0.0f));

  float radius() const { return radius_; }
  // A negative radius is bad data: it warns and becomes 0.
  void SetRadius(float radius);
  float worldRadius() const;
  Volume worldVolume() const override { return {Shape::Sphere, worldCenter(), worldRadius(), Vec3(0.0f)}; }

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
