// Haptic feedback. The engine itself has no vibration motor to drive: each pulse is counted and
// handed to an optional hook, through which a front-end can add a gamepad rumble or a phone's
// tap. Owned by whoever plays pulses (the game binds one in its injector); main thread only.
#pragma once

#include <functional>

namespace engine {

class Haptics {
 public:
  using Hook = std::function<void()>;

  // A short, light tap (a ball hit).
  void LightImpact();
  // Light impacts played so far.
  int pulses() const { return pulses_; }
  // Called on every light impact; an empty hook removes it.
  void SetLightImpactHook(Hook hook);

 private:
  int pulses_ = 0;
  Hook lightImpactHook_;
};

}  // namespace engine
