/*
 * Blends between two fixed values and hands the result to the setter. The getter is read only when
 * the tween begins, so a change made to the value elsewhere is overwritten by the next Apply.
 */
#include "engine/tween/FloatTween.h"

namespace engine {

FloatTween::FloatTween(GameObject& owner, std::function<float()> getter, std::function<void(float)> setter,
                       float target, double duration)
    : Tween(owner, duration), getter_(std::move(getter)), setter_(std::move(setter)), target_(target) {}

void FloatTween::Reset(GameObject& owner, std::function<float()> getter, std::function<void(float)> setter,
                       float target, double duration) {
  Tween::Reset(owner, duration);
  getter_ = std::move(getter);
  setter_ = std::move(setter);
  target_ = target;
  from_ = to_ = change_ = 0.0f;
}

void FloatTween::LetGo() {
  getter_ = nullptr;
  setter_ = nullptr;
}

void FloatTween::Begin() {
  from_ = getter_();
  to_ = target_;
  change_ = to_ - from_;
}

void FloatTween::Apply(float t) { setter_(Mix(from_, to_, t)); }

void FloatTween::ShiftForNextLoop() {
  // A tween from 2 to 5 has a change of 3, so its next loop runs from 5 to 8.
  from_ = to_;
  to_ = from_ + change_;
}

}  // namespace engine
