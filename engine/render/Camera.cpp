/*
 * Guards a camera's lens settings: a value out of range is logged with the object's name, and the
 * old setting stays.
 */
#include "engine/render/Camera.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/base/Log.h"

namespace engine {

void Camera::SetFieldOfView(float degrees) {
  // Written as a negated range so that NaN, which fails every comparison, is rejected too.
  if (!(degrees > 0.0f && degrees < 180.0f)) {
    Log::Warning("RENDER: camera on '" + gameObject().name() + "': field of view " + std::to_string(degrees) +
                 " is outside 0..180 degrees, kept " + std::to_string(fieldOfView_));
    return;
  }
  fieldOfView_ = degrees;
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
  // Both planes are judged and replaced together, so a bad far plane also discards a good near
  // one.
  if (!(nearClip > 0.0f && farClip > nearClip)) {
    Log::Warning("RENDER: camera on '" + gameObject().name() + "': clip planes " + std::to_string(nearClip) + ".." +
                 std::to_string(farClip) + " are not 0 < near < far, kept " + std::to_string(near_) + ".." +
                 std::to_string(far_));
    return;
  }
  near_ = nearClip;
  far_ = farClip;
}

}  // namespace engine
