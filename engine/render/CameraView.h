// A perspective view of the world onto a rectangle of output pixels: the camera's pose, its
// vertical field of view and clip planes, and the viewport it fills. View space has x to the
// right, y up and z along the camera's forward direction, so z is the depth in front of it.
// A small value, made once per frame from the scene's Camera.
#pragma once

#include <optional>

#include "engine/base/Math.h"
#include "engine/base/Rect.h"

namespace engine {

class Camera;

class CameraView {
 public:
  CameraView(const Vec3& position, const Quat& rotation, float fieldOfViewDegrees, float nearClip, float farClip,
             const Rect& viewport);
  // The camera's world pose and settings, drawn into `viewport`.
  static CameraView Of(const Camera& camera, const Rect& viewport);

  const Vec3& position() const { return position_; }
  const Vec3& right() const { return right_; }
  const Vec3& up() const { return up_; }
  const Vec3& forward() const { return forward_; }
  float nearClip() const { return near_; }
  float farClip() const { return far_; }
  const Rect& viewport() const { return viewport_; }
  // tan(fov / 2) across the height and across the width of the viewport.
  float tanHalfHeight() const { return tanHalfHeight_; }
  float tanHalfWidth() const { return tanHalfWidth_; }

  // Here, not in the source file, so that the composer's loops over thousands of corners
  // inline them.
  Vec3 ToView(const Vec3& world) const {
    const Vec3 d = world - position_;
    return {glm::dot(d, right_), glm::dot(d, up_), glm::dot(d, forward_)};
  }
  // Output pixels of a view-space point; needs view.z > 0.
  Vec2 ToScreen(const Vec3& view) const {
    const float nx = view.x / (view.z * tanHalfWidth_);
    const float ny = view.y / (view.z * tanHalfHeight_);
    return {viewport_.x + viewport_.width * 0.5f * (1.0f + nx), viewport_.y + viewport_.height * 0.5f * (1.0f - ny)};
  }
  // Output pixels of a world point, or nothing when it is not in front of the near plane.
  std::optional<Vec2> WorldToScreen(const Vec3& world) const;

 private:
  Vec3 position_;
  Vec3 right_, up_, forward_;
  float near_, far_;
  Rect viewport_;
  float tanHalfHeight_, tanHalfWidth_;
};

}  // namespace engine
