// Shows the continue offer's counter in a text, in plain decimal digits. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class UIText;
}

class CountDown;

class CountDownAnimation : public engine::Component {
 public:
  // Set by the scene.
  CountDown* myCountDown = nullptr;
  engine::UIText* text = nullptr;

  void OnEnable() override;
  void OnDisable() override;
  void OnCountDownStarted(int value);
  void OnCountDown(int value);
};
