/*
 * Two ways of steering, the drag and SteerBy, set the paddle's local x and end in
 * KeepInRangeAndReport, which clamps it, raises onPaddleMove and stores the x others read. A press
 * only saves anchors; the movement happens in OnFrame while the drag lasts. Range and sensitivity
 * come from GameSettings, which must exist before the paddle is steered.
 */
#include "players/PaddleController.h"

#include <cmath>

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "players/CameraManager.h"
#include "players/CharacterAnimation.h"
#include "rally/GameSettings.h"
#include "rally/GlobalInfo.h"

namespace {

// Looked up at each use, so no reference to the settings is held between frames.
const GameSettings& Settings() {
  const GameSettings* settings = GameSettings::Instance();
  RB_ASSERT(settings != nullptr, "PaddleController needs an active GameSettings in the scene");
  return *settings;
}

}  // namespace

void PaddleController::OnCreate() { cameraManager = scene().FindFirst<CameraManager>(); }

void PaddleController::OnStart() {
  if (cameraManager) cameraManager->PaddleControllerUpdate(this);
}

void PaddleController::OnFrame() {
  if (dragging) DragStep();
}

void PaddleController::OnMouseButtonDown() {
  savedPosDown = GlobalInfo::GetMousePositionXInPercentages();
  savedLocalPosX = transform().position().x;
  dragging = true;
}

void PaddleController::OnMouseButtonUp() {
  dragging = false;
  SteerStopped();
}

void PaddleController::SteerStopped() {
  RB_ASSERT(characterAnimation != nullptr,
            "PaddleController.characterAnimation not set on '" + gameObject().name() + "'");
  characterAnimation->IfPointUp();
}

// With a range of 2, a paddle at 1.8 steered by 0.5 would reach 2.3 and is set to 2.
void PaddleController::SteerBy(float dx) {
  engine::Transform& paddle = transform();
  const float range = Settings().GetPaddleMoveRange();
  paddle.SetLocalPosition({std::fmin(std::fmax(paddle.localPosition().x + dx, -range), range), 0.0f, 0.0f});
  KeepInRangeAndReport();
}

// With a range of 2, a pos of -2 gives 0, 1 gives 3 and 2 gives 4. The range divides, so it must
// not be zero.
float PaddleController::GetPaddleXPositionRelativeToScreen(float pos) const {
  const float range = Settings().GetPaddleMoveRange();
  return 2.0f * (range + pos) / range;
}

void PaddleController::DragStep() {
  const float finger = GlobalInfo::GetMousePositionXInPercentages();
  const float range = Settings().GetPaddleMoveRange();
  const float sensitivity = Settings().GetPaddleSensitivity();
  engine::Transform& paddle = transform();

  // A paddle outside the range is not dragged this frame, only brought back to the bound; the
  // drag keeps its anchor, so the paddle leaves a bound only once the finger's travel from the
  // press puts it inside the range again.
  if (std::fabs(paddle.localPosition().x) <= range)
    paddle.SetLocalPosition({(finger - savedPosDown) * range * sensitivity + savedLocalPosX, 0.0f, 0.0f});
  KeepInRangeAndReport();
}

void PaddleController::KeepInRangeAndReport() {
  const float range = Settings().GetPaddleMoveRange();
  engine::Transform& paddle = transform();
  // Clamping comes before the report, so listeners get a moveX within 0..4.
  if (paddle.localPosition().x > range) paddle.SetLocalPosition({range, 0.0f, 0.0f});
  if (paddle.localPosition().x < -range) paddle.SetLocalPosition({-range, 0.0f, 0.0f});

  if (!onPaddleMove.Empty()) {
    const float moveX = GetPaddleXPositionRelativeToScreen(paddle.localPosition().x);
    const float diff = paddle.position().x - savedPaddleX;
    onPaddleMove.Raise(moveX, diff);
    savedPaddleX = paddle.localPosition().x;
  }
  // Stored outside the listener check, so it stays current even when nobody listens to
  // onPaddleMove.
  actualPlayerPosytionX = paddle.localPosition().x;
}
