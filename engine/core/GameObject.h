// An object of a scene: a name, a tag, an active flag, a Transform and its components.
// Objects are created, copied and destroyed through their Scene. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Marked by Scene::Destroy; gone at the end of the frame.
  bool IsDestroyed() const { return destroying_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  // Grows with every object made in this run: a scene lists its objects in this order.
  std::uint64_t creationOrder() const { return creationOrder_; }

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args);
  // The first component of type T (or derived from it) on this object.
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  // The first T on this object or below it (objects inactive in the hierarchy only if asked).
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;

  Component& Attach(std::unique_ptr<Component> component, std::uint8_t callbacks, Component::Cloner cloner);
  void OnParentChanged();
  void RefreshActiveInHierarchy();

  template <typename T>
  static std::uint8_t CallbacksOf();

  Scene* scene_;
  std::uint64_t creationOrder_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
std::uint8_t GameObject::CallbacksOf() {
  // A class that does not override a callback names the base's member (of type void (Component::*)()).
  using Base = void (Component::*)();
  std::uint8_t flags = 0;
  if (!std::is_same_v<decltype(&T::OnFixedStep), Base>) flags |= Component::kFixedStep;
  if (!std::is_same_v<decltype(&T::OnFrame), Base>) flags |= Component::kFrame;
  if (!std::is_same_v<decltype(&T::OnLateFrame), Base>) flags |= Component::kLateFrame;
  return flags;
}

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
  Component::Cloner cloner = nullptr;
  if constexpr (std::is_copy_constructible_v<T>) {
    cloner = [](const Component& original) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(original));
    };
  }
  return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...), CallbacksOf<T>(), cloner));
}

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroying_) return typed;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_)
    if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroying_) found.push_back(typed);
  return found;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const Transform* child : transform_.children())
    if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

}  // namespace engine
