// Drives any float through a getter and a setter (a volume, a sprite's alpha, a shader value),
// from the getter's value when the tween starts to a target.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class FloatTween : public Tween {
 public:
  // `owner` is the object the value belongs to: the tween is killed when it is destroyed, so
  // the getter and setter may refer to anything that lives as long as that object.
  FloatTween(GameObject& owner, std::function<float()> getter, std::function<void(float)> setter, float target,
             double duration);
  // Blank, for the system's pool (see Tween::Reset).
  FloatTween() : target_(0.0f) {}
  // Makes an ended tween new again (see Tween::Reset).
  void Reset(GameObject& owner, std::function<float()> getter, std::function<void(float)> setter, float target,
             double duration);
  // Ended: drops the getter and setter, and whatever they hold, until the next Reset.
  void LetGo();

 private:
  void Begin() override;
  void Apply(float t) override;
  void ShiftForNextLoop() override;

  std::function<float()> getter_;
  std::function<void(float)> setter_;
  float target_;
  float from_ = 0.0f;
  float to_ = 0.0f;
  float change_ = 0.0f;
};

}  // namespace engine
