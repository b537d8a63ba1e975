// Drives one property of a transform: its world position or local scale towards a target, or
// its local Euler angles by an amount (degrees). Only the chosen axes are written, so tweens of
// different axes of the same property run side by side.
#pragma once

#include "engine/base/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

class TransformTween : public Tween {
 public:
  enum class Property {
    WorldPosition,  // to a target
    LocalScale,     // to a target
    LocalRotation,  // by an amount of degrees per axis
  };

  TransformTween(Transform& target, Property property, const Vec3& value, double duration,
                 glm::bvec3 axes = glm::bvec3(true));
  // Blank, for the system's pool.
  TransformTween() : target_(nullptr), property_(Property::LocalScale), value_(0.0f), axes_(true) {}
  // New again, for another target, property or value.
  void Reset(Transform& target, Property property, const Vec3& value, double duration,
             glm::bvec3 axes = glm::bvec3(true));

 private:
  void Begin() override;
  void Apply(float t) override;
  void ShiftForNextLoop() override;

  Vec3 Read() const;
  void Write(const Vec3& v) const;

  Transform* target_;
  Property property_;
  Vec3 value_;
  glm::bvec3 axes_;
  Vec3 from_{0.0f};
  Vec3 to_{0.0f};
  Vec3 change_{0.0f};
};

}  // namespace engine
