/*
 * Derives world placement from local values by walking up the parent chain. Setters store a local
 * value and drop kept matrices downward with Invalidate; localToWorld rebuilds upward on demand,
 * so a kept matrix implies kept ones in all its ancestors. World setters convert into the parent's
 * space and go through the local setters.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"

namespace engine {

Mat4 Transform::localToWorld() const {
  if (worldKept_) return world_;
  // Applied right to left: scale, turn, move. With scale 2, position (1,0,0) and no turn, the
  // local point (1,0,0) lands at (3,0,0).
  const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation()) *
                     glm::scale(Mat4(1.0f), localScale_);
  world_ = parent_ ? parent_->localToWorld() * local : local;
  worldKept_ = true;
  return world_;
}

void Transform::Invalidate() {
  if (!worldKept_) return;
  worldKept_ = false;
  for (Transform* child : children_) child->Invalidate();
}

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vec3& world) {
  SetLocalPosition(parent_ ? Vec3(parent_->worldToLocal() * Vec4(world, 1.0f)) : world);
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation() : localRotation(); }

void Transform::SetRotation(const Quat& world) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  RB_ASSERT(newParent != this && !(newParent && newParent->IsChildOf(*this)),
            "SetParent would make a cycle at " + owner_->name());
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  Invalidate();
  if (keepWorld) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // World scale 6 under parent scale 2 gives local 3. A single zero axis in the parent would
    // mean dividing by zero, so the world scale is then used as the local one on all axes.
    SetLocalScale(glm::all(glm::notEqual(parentScale, Vec3(0.0f))) ? worldScale / parentScale : worldScale);
  }
  // Comes last because it may run OnEnable or OnDisable, which then see the finished placement.
  owner_->OnParentChanged();
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* child : children_)
    if (child->owner_->name() == childName) return child;
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = parent_; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace engine
