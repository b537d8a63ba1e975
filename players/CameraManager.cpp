/*
 * Derives the camera's yaw from the paddle's position, keeping its other two angles.
 */
#include "players/CameraManager.h"

#include "engine/core/Transform.h"
#include "players/PaddleController.h"

void CameraManager::TiltCam() {
  if (!paddleController) return;
  const engine::Vec3 angles = transform().localEulerAngles();
  // By default an x of 10 gives 0.34 degrees.
  transform().SetLocalEulerAngles({angles.x, -(paddleController->actualPlayerPosytionX * rotationSpeed), angles.z});
}
