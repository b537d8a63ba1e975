/*
 * Blends a transform property between from_ and to_, with Read and Write hiding which property it
 * is. Begin captures both ends, Apply writes the blend at each update, and ShiftForNextLoop moves
 * the ends on for an incremental loop.
 */
#include "engine/tween/TransformTween.h"

#include "engine/core/GameObject.h"

namespace engine {

TransformTween::TransformTween(Transform& target, Property property, const Vec3& value, double duration,
                               glm::bvec3 axes)
    : Tween(target.gameObject(), duration), target_(&target), property_(property), value_(value), axes_(axes) {}

void TransformTween::Reset(Transform& target, Property property, const Vec3& value, double duration, glm::bvec3 axes) {
  Tween::Reset(target.gameObject(), duration);
  target_ = &target;
  property_ = property;
  value_ = value;
  axes_ = axes;
}

Vec3 TransformTween::Read() const {
  switch (property_) {
    case Property::WorldPosition: return target_->position();
    case Property::LocalScale: return target_->localScale();
    case Property::LocalRotation: return target_->localEulerAngles();
  }
  return Vec3(0.0f);
}

void TransformTween::Write(const Vec3& v) const {
  switch (property_) {
    case Property::WorldPosition: target_->SetPosition(v); break;
    case Property::LocalScale: target_->SetLocalScale(v); break;
    case Property::LocalRotation: target_->SetLocalEulerAngles(v); break;
  }
}

// Runs again when a delay set after Start is over, so the ends come from the value at that moment.
void TransformTween::Begin() {
  from_ = Read();
  to_ = property_ == Property::LocalRotation ? from_ + value_ : value_;
  change_ = to_ - from_;
}

void TransformTween::Apply(float t) {
  const Vec3 blended = Mix(from_, to_, t);
  // Axes left out are read afresh, so writes by other tweens survive.
  Vec3 v = glm::all(axes_) ? blended : Read();
  for (int i = 0; i < 3; ++i)
    if (axes_[i]) v[i] = blended[i];
  Write(v);
}

void TransformTween::ShiftForNextLoop() {
  // A spinner turns forever: keep its angles in [0, 360) so they never lose precision.
  from_ = property_ == Property::LocalRotation ? glm::mod(to_, Vec3(360.0f)) : to_;
  // Turning by 90 from 300 ends at 390; the next loop runs from 30 to 120.
  to_ = from_ + change_;
}

}  // namespace engine
