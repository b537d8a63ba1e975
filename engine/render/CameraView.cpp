/*
 * Reduces a camera's pose and lens to three axes and two tangents at construction, leaving dot
 * products and divisions for each projected point.
 */
#include "engine/render/CameraView.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

CameraView::CameraView(const Vec3& position, const Quat& rotation, float fieldOfViewDegrees, float nearClip,
                       float farClip, const Rect& viewport)
    : position_(position),
      right_(rotation * Vec3(1, 0, 0)),
      up_(rotation * Vec3(0, 1, 0)),
      forward_(rotation * Vec3(0, 0, 1)),
      near_(nearClip),
      far_(farClip),
      viewport_(viewport),
      tanHalfHeight_(std::tan(glm::radians(fieldOfViewDegrees) * 0.5f)) {
  // A 540 x 960 viewport has aspect 0.5625, so 60 degrees gives tangents of about 0.577 and 0.325.
  const float aspect = viewport.height > 0.0f ? viewport.width / viewport.height : 1.0f;
  tanHalfWidth_ = tanHalfHeight_ * aspect;
}

CameraView CameraView::Of(const Camera& camera, const Rect& viewport) {
  const Transform& t = camera.transform();
  return CameraView(t.position(), t.rotation(), camera.fieldOfView(), camera.nearClip(), camera.farClip(), viewport);
}

std::optional<Vec2> CameraView::WorldToScreen(const Vec3& world) const {
  const Vec3 view = ToView(world);
  // Negated to reject a NaN depth; a near plane above 0 also ensures ToScreen's z > 0.
  if (!(view.z >= near_)) return std::nullopt;
  return ToScreen(view);
}

}  // namespace engine
