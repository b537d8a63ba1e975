#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

std::uint64_t NextId() {
  static std::uint64_t next = 0;
  return ++next;
}

float DistanceSquared(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return glm::dot(d, d);
}

bool SphereSphere(const SphereCollider& a, const SphereCollider& b) {
  const float reach = a.worldRadius() + b.worldRadius();
  return DistanceSquared(a.worldCenter(), b.worldCenter()) <= reach * reach;
}

bool SphereBox(const SphereCollider& sphere, const BoxCollider& box) {
  const Vec3 centre = box.worldCenter();
  const Vec3 half = box.worldHalfExtents();
  const Vec3 s = sphere.worldCenter();
  const Vec3 closest = glm::clamp(s, centre - half, centre + half);
  const float r = sphere.worldRadius();
  return DistanceSquared(s, closest) <= r * r;
}

bool BoxBox(const BoxCollider& a, const BoxCollider& b) {
  const Vec3 gap = glm::abs(a.worldCenter() - b.worldCenter());
  const Vec3 reach = a.worldHalfExtents() + b.worldHalfExtents();
  return gap.x <= reach.x && gap.y <= reach.y && gap.z <= reach.z;
}

}  // namespace

Collider::Collider(Shape shape) : shape_(shape), id_(NextId()) {}

Collider::Collider(const Collider& other)
    : Component(other), shape_(other.shape_), center_(other.center_), id_(NextId()) {}

Vec3 Collider::worldCenter() const { return transform().TransformPoint(center_); }

bool Collider::Overlap(const Collider& a, const Collider& b) {
  // The shape tag says which derived class each is; the constructors below set it.
  const bool aSphere = a.shape_ == Shape::Sphere;
  const bool bSphere = b.shape_ == Shape::Sphere;
  if (aSphere && bSphere)
    return SphereSphere(static_cast<const SphereCollider&>(a), static_cast<const SphereCollider&>(b));
  if (aSphere) return SphereBox(static_cast<const SphereCollider&>(a), static_cast<const BoxCollider&>(b));
  if (bSphere) return SphereBox(static_cast<const SphereCollider&>(b), static_cast<const BoxCollider&>(a));
  return BoxBox(static_cast<const BoxCollider&>(a), static_cast<const BoxCollider&>(b));
}

}  // namespace engine
