#include "scene/builders/PaddleKeys.h"

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "match/TutorialManager.h"
#include "players/PaddleController.h"
#include "scene/menus/PauseMenu.h"

void PaddleKeys::OnFrame() {
  RB_ASSERT(paddle && tutorial, "PaddleKeys: paddle and tutorial not set on '" + gameObject().name() + "'");
  using engine::Key;
  const int direction = (input().GetKey(Key::PadRight) ? 1 : 0) - (input().GetKey(Key::PadLeft) ? 1 : 0);
  const bool pushed = input().GetKeyDown(Key::PadLeft) || input().GetKeyDown(Key::PadRight);
  // A push lets play run as a touch on the play area does (the gate ignores it when it should).
  if (pushed && tutorial->IsHoldingGame() && !(pause && pause->IsPaused())) tutorial->OnButtonDown();
  if (direction != 0 && time().timeScale() > 0.0) {
    paddle->SteerBy(static_cast<float>(direction * kSpeed * time().deltaTime()));
    steering_ = true;
  } else if (steering_) {
    paddle->SteerStopped();
    steering_ = false;
  }
}
