// The base of the trigger volumes the PhysicsSystem tests against each other. A collider is
// placed by its object's Transform (world position, rotation of the centre offset, and lossy
// scale); when two begin to overlap, every live component on both objects hears
// OnTriggerEnter(other collider). Colliders only detect; nothing is pushed apart. While live, a
// collider is listed with the engine's PhysicsSystem (if it has one). Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/base/Math.h"

namespace engine {

class Collider : public Component {
 public:
  enum class Shape { Sphere, Box };
  // Where a collider is in world space right now; boxes are axis-aligned there.
  struct Volume {
    Shape shape;
    Vec3 center;
    float radius;      // spheres
    Vec3 halfExtents;  // boxes
  };

  // Where the volume's centre sits, in the object's local space.
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& localCenter) { center_ = localCenter; }
  // The centre in world space.
  Vec3 worldCenter() const;
  virtual Volume worldVolume() const = 0;
  // A number no other collider in this run shares (copies get their own), so the physics
  // system can remember pairs without holding pointers to colliders that may be gone.
  std::uint64_t id() const { return id_; }

  // Whether the two volumes overlap (touching counts).
  static bool Overlap(const Volume& a, const Volume& b);
  static bool Overlap(const Collider& a, const Collider& b) { return Overlap(a.worldVolume(), b.worldVolume()); }

  // A live collider is on its engine's PhysicsSystem's list; the system tests only that list.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Collider();
  Collider(const Collider& other);

 private:
  Vec3 center_{0.0f};
  std::uint64_t id_;
};

}  // namespace engine
