// The match camera: turns slightly about its vertical axis with the paddle's x, so the view
// leans toward the side the player moves to. Sits on the camera's object and sets its local
// rotation. Main thread only.
#pragma once

#include "engine/core/Component.h"

class PaddleController;

class CameraManager : public engine::Component {
 public:
  // Handed over by the paddle when it first becomes active; the camera stays still without it.
  PaddleController* paddleController = nullptr;
  // Degrees of yaw per unit of paddle x; the yaw is minus x times this, so the default turns
  // the camera toward positive yaw for a paddle on the positive side.
  float rotationSpeed = -0.034f;

  void PaddleControllerUpdate(PaddleController* paddle) { paddleController = paddle; }
  // After every frame callback, so the tilt follows this frame's drag.
  void OnLateFrame() override { TiltCam(); }
  void TiltCam();
};
