#include "engine/core/GameObject.h"

#include <algorithm>
#include <array>

#include "engine/core/Scene.h"

namespace engine {
namespace {

std::uint64_t NextCreationOrder() {
  static std::uint64_t next = 0;
  return ++next;
}

}  // namespace

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), creationOrder_(NextCreationOrder()), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  transform_.DetachFromParent();
  for (Transform* child : transform_.children_) {
    child->parent_ = nullptr;
    child->Invalidate();
  }
}

void GameObject::SetName(std::string name) {
  name_ = std::move(name);
  ++scene_->objectsVersion_;  // a kept FindObject answer may name it, or miss it
}

Component& GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t callbacks, Component::Cloner cloner) {
  component->owner_ = this;
  component->callbacks_ = callbacks;
  component->cloner_ = cloner;
  Component& added = *component;
  components_.push_back(std::move(component));
  // The owner, callback flags and list entry are in place before the scene hears of the component,
  // since Refresh may make it live at once.
  scene_->Register(added);
  scene_->Refresh(added);
  return added;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  const bool active = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  // An unchanged result ends the walk: under a parent being switched on, a child with its own flag
  // off stays inactive, and nothing below it is visited.
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  scene_->RefreshObject(*this);
  // Children follow; from a copy of the list, since callbacks may re-parent. A few children
  // (the usual case) are copied on the stack, so switching an effect on allocates nothing.
  const std::vector<Transform*>& children = transform_.children();
  constexpr std::size_t kOnStack = 16;
  if (children.size() <= kOnStack) {
    std::array<Transform*, kOnStack> few;
    const std::size_t count = children.size();
    std::copy(children.begin(), children.end(), few.begin());
    for (std::size_t i = 0; i < count; ++i) few[i]->gameObject().RefreshActiveInHierarchy();
    return;
  }
  const std::vector<Transform*> many = children;
  for (Transform* child : many) child->gameObject().RefreshActiveInHierarchy();
}

}  // namespace engine
