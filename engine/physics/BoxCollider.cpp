/*
 * Keeps a box's local size free of negative extents, the constructor included, and derives its
 * world half extents from the transform's current scale on each call.
 */
#include "engine/physics/BoxCollider.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/base/Log.h"

namespace engine {

BoxCollider::BoxCollider(const Vec3& size, const Vec3& localCenter) {
  SetSize(size);
  SetCenter(localCenter);
}

void BoxCollider::SetSize(const Vec3& size) {
  if (!(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f)) {
    Log::Warning("PHYSICS: box collider size (" + std::to_string(size.x) + ", " + std::to_string(size.y) + ", " +
                 std::to_string(size.z) + ") is not allowed, negative extents become 0");
    // Only the negative extents change: (2, -1, 3) becomes (2, 0, 3).
    size_ = glm::max(size, Vec3(0.0f));
    return;
  }
  size_ = size;
}

// A mirroring scale must not turn an extent negative: size 2 at scale -3 gives 3.
Vec3 BoxCollider::worldHalfExtents() const { return 0.5f * size_ * glm::abs(transform().lossyScale()); }

}  // namespace engine
