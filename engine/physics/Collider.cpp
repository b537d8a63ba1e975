/*
 * Ties a collider's enable, disable and destroy calls to the PhysicsSystem's list, and tests world
 * volumes for overlap. Disabling only unlists a collider; the pairs remembered under its id are
 * dropped on destruction.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"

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

bool SphereBox(const Collider::Volume& sphere, const Collider::Volume& box) {
  // The clamp gives the box point nearest the sphere's centre, or the centre itself when inside
  // (distance 0). For a box spanning -1 to 1 and a radius 2 sphere at (3, 0, 0), that is (1, 0,
  // 0): 4 <= 4, so they touch.
  const Vec3 closest = glm::clamp(sphere.center, box.center - box.halfExtents, box.center + box.halfExtents);
  return DistanceSquared(sphere.center, closest) <= sphere.radius * sphere.radius;
}

}  // namespace

Collider::Collider() : id_(NextId()) {}

// A copy takes a fresh id, since a shared one would mix up the pairs of both colliders.
Collider::Collider(const Collider& other) : Component(other), center_(other.center_), id_(NextId()) {}

void Collider::OnEnable() {
  if (auto* physics = engine().GetSystem<PhysicsSystem>()) physics->Add(*this);
}

void Collider::OnDisable() {
  if (auto* physics = engine().GetSystem<PhysicsSystem>()) physics->Remove(*this);
}

void Collider::OnDestroy() {
  if (auto* physics = engine().GetSystem<PhysicsSystem>()) physics->Forget(*this);
}

Vec3 Collider::worldCenter() const { return transform().TransformPoint(center_); }

bool Collider::Overlap(const Volume& a, const Volume& b) {
  const bool aSphere = a.shape == Shape::Sphere;
  const bool bSphere = b.shape == Shape::Sphere;
  if (aSphere && bSphere) {
    const float reach = a.radius + b.radius;
    return DistanceSquared(a.center, b.center) <= reach * reach;
  }
  if (aSphere) return SphereBox(a, b);
  if (bSphere) return SphereBox(b, a);
  const Vec3 gap = glm::abs(a.center - b.center);
  const Vec3 reach = a.halfExtents + b.halfExtents;
  return gap.x <= reach.x && gap.y <= reach.y && gap.z <= reach.z;
}

}  // namespace engine
