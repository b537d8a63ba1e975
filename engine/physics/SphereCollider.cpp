/*
 * Keeps a sphere's radius at zero or above and scales it to world size.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <string>

#include "engine/core/Transform.h"
#include "engine/base/Log.h"

namespace engine {

SphereCollider::SphereCollider(float radius, const Vec3& localCenter) {
  SetRadius(radius);
  SetCenter(localCenter);
}

void SphereCollider::SetRadius(float radius) {
  // Written as a negation so that NaN, which fails every comparison, is also replaced by 0.
  if (!(radius >= 0.0f)) {
    Log::Warning("PHYSICS: sphere collider radius " + std::to_string(radius) + " is not allowed, using 0");
    radius = 0.0f;
  }
  radius_ = radius;
}

float SphereCollider::worldRadius() const {
  // Mirrored axes count by size: scale (1, -3, 2) turns radius 0.5 into 1.5.
  const Vec3 scale = glm::abs(transform().lossyScale());
  return radius_ * std::max({scale.x, scale.y, scale.z});
}

}  // namespace engine
