// The continue offer's way out: its button shows once the counter reaches its last number, and
// pressing it declines the offer, which opens the result screen. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class CountDown;

class NoThanks : public engine::Component {
 public:
  // Set by the scene.
  CountDown* myCountDown = nullptr;
  engine::GameObject* myButton = nullptr;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void ShowButton(int value);
  void NoThanksButtonClicked();
};
