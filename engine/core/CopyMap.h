// What a copy of an object made of its originals: each original object (the copied one and
// everything below it) and the object made from it. After Scene::Instantiate has built a copy,
// every copied component is handed the map (Component::RemapCopiedReferences), so references it
// holds to objects or components inside the copied hierarchy point into the copy instead of the
// original; references to anything outside stay as they were. Main thread only.
#pragma once

#include <type_traits>
#include <unordered_map>

namespace engine {

class GameObject;

class CopyMap {
 public:
  void Add(const GameObject& original, GameObject& copy) { copies_[&original] = &copy; }
  // The copy of `original`, or nullptr when it was not part of the copy.
  GameObject* Find(const GameObject* original) const;

  // An object of the copied hierarchy becomes its copy.
  void Remap(GameObject*& object) const;
  const std::unordered_map<const GameObject*, GameObject*>& copies() const { return copies_; }
  // A component on an object of the copied hierarchy becomes the component in the same place
  // on the copy.
  template <typename T>
  void Remap(T*& component) const {
    if (component) component = static_cast<T*>(RemapComponent(component));
  }

 private:
  template <typename T>
  void* RemapComponent(T* component) const;

  std::unordered_map<const GameObject*, GameObject*> copies_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <typename T>
void* CopyMap::RemapComponent(T* component) const {
  static_assert(std::is_base_of_v<Component, T>, "CopyMap remaps components and objects");
  GameObject* copy = Find(&component->gameObject());
  if (!copy) return component;
  const auto& originals = component->gameObject().components();
  const auto& copies = copy->components();
  for (std::size_t i = 0; i < originals.size() && i < copies.size(); ++i)
    if (originals[i].get() == component) return dynamic_cast<T*>(copies[i].get());
  return component;
}

}  // namespace engine
