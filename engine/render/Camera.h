// The view the scene is drawn from: a perspective camera placed and turned by its Transform,
// looking along transform().forward() with transform().up() as up. The main camera is the
// first one on an active object: scene.FindFirst<Camera>(). Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/base/Color.h"

namespace engine {

class Camera : public Component {
 public:
  // Vertical field of view in degrees.
  float fieldOfView() const { return fieldOfView_; }
  // Outside (0, 180) it warns and keeps the old value.
  void SetFieldOfView(float degrees);
  float nearClip() const { return near_; }
  float farClip() const { return far_; }
  // Needs 0 < near < far; otherwise it warns and keeps the old planes.
  void SetClipPlanes(float nearClip, float farClip);
  Color clearColor() const { return clearColor_; }
  void SetClearColor(const Color& color) { clearColor_ = color; }

 private:
  float fieldOfView_ = 60.0f;
  float near_ = 0.1f;
  float far_ = 100.0f;
  Color clearColor_ = kBlack;
};

}  // namespace engine
