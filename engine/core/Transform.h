// Where an object is: local position, local Euler angles (degrees) and local scale relative to
// its parent, and the world values derived through the parent chain. Owned by its GameObject.
// The local-to-world matrix is kept between frames and made again only after this transform or
// one above it has moved, turned, scaled or changed parent.
#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  const Vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Invalidate();
  }
  const Vec3& localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(const Vec3& degrees) {
    localEuler_ = degrees;
    localRotation_ = QuatFromEuler(degrees);
    Invalidate();
  }
  // The local Euler angles as a rotation, made when they are set: frames read it far more often.
  const Quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q) { SetLocalEulerAngles(EulerFromQuat(q)); }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Invalidate();
  }

  Vec3 position() const;
  void SetPosition(const Vec3& world);
  Quat rotation() const;
  void SetRotation(const Quat& world);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const Vec3& worldDegrees) { SetRotation(QuatFromEuler(worldDegrees)); }
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  Mat4 localToWorld() const;
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 TransformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

  Transform* parent() const { return parent_; }
  // Re-parents; with keepWorld the object stays where it is in the world (position,
  // rotation and, as far as a scale vector can, scale).
  void SetParent(Transform* newParent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t index) const { return children_.at(index); }
  // The direct child with this name, or nullptr.
  Transform* Find(std::string_view childName) const;
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class GameObject;
  void DetachFromParent();
  // Forgets the kept world matrix of this transform and of everything below it. A transform
  // whose matrix is not kept has none kept below it either, so the walk stops there.
  void Invalidate();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Vec3 localEuler_{0.0f};
  Quat localRotation_ = QuatFromEuler(Vec3(0.0f));
  Vec3 localScale_{1.0f};
  mutable Mat4 world_{1.0f};
  mutable bool worldKept_ = false;
};

}  // namespace engine
