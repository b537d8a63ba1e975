// One loaded scene: owns its objects, runs their callbacks phase by phase, and destroys what
// was marked at the end of the frame. Built by a function registered with the Engine under the
// scene's name. Main thread only.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CopyMap.h"
#include "engine/core/GameObject.h"
#include "engine/di/Injector.h"

namespace engine {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }
  // The bindings the scene's builder declares; applied to every component present at load.
  Injector& injector() { return injector_; }

  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // A copy of `original` with its components and children, placed under `parent`. References
  // its components hold into the copied hierarchy point into the copy (see CopyMap). It is not
  // injected; its components get OnCreate and OnEnable at once and OnStart next frame.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  // Marks for destruction at the end of the frame (the object and everything below it).
  void Destroy(GameObject& object);
  void Destroy(Component& component);

  // The first T on an object active in the hierarchy, or nullptr.
  template <typename T>
  T* FindFirst() const;
  // The one T anywhere in the scene, inactive objects included, or nullptr.
  template <typename T>
  T* FindOne() const;
  template <typename T>
  std::vector<T*> FindAll(bool includeInactive = false) const;
  // The same into `found` (cleared first), so a caller that keeps it allocates nothing once warm.
  template <typename T>
  void FindAllInto(std::vector<T*>& found, bool includeInactive = false) const;
  // The first object by that name not being destroyed, or nullptr. The last few answers are
  // kept until an object is made, renamed or destroyed, so a lookup every frame is cheap.
  GameObject* FindObject(const std::string& name) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // Driven by the Engine.
  void FinishLoading();
  void RunStarts();
  void RunFixedSteps();
  void RunFrames();
  void RunLateFrames();
  void DestroyMarked();
  void UnloadAll();

 private:
  friend class GameObject;
  friend class Component;

  void Register(Component& component);
  void Refresh(Component& component);
  void RefreshObject(GameObject& object);
  template <typename Fn>
  void RunPhase(std::vector<Component*>& list, Fn callback);
  void DestroyNow(std::vector<GameObject*> objects, std::vector<Component*> components);

  // The components of one type (or derived from it) in scene order, inactive and dying ones
  // included, each with its pointer as that type. Kept from one search to the next and made
  // again only after components were added or freed, so searches in a frame cast nothing.
  struct Typed {
    Component* component;
    void* typed;
  };
  struct TypedList {
    std::uint64_t generation = 0;
    std::vector<Typed> items;
  };
  template <typename T>
  const std::vector<Typed>& ComponentsOfType() const;
  template <typename T>
  static std::size_t TypeSlot();
  static std::atomic<std::size_t> nextTypeSlot_;
  // Copies `original` with its children that are not being destroyed under `parent`; the copy
  // itself gets the active flag `active`, its children those of their originals.
  GameObject& CopyObject(const GameObject& original, Transform* parent, bool active, CopyMap& map);

  Engine* engine_;
  std::string name_;
  Injector injector_;
  bool loading_ = true;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> all_;
  std::vector<Component*> fixedStep_;
  std::vector<Component*> frame_;
  std::vector<Component*> lateFrame_;
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> markedObjects_;
  std::vector<Component*> markedComponents_;
  std::vector<Component*> snapshot_;
  std::vector<Component*> starting_;  // the components RunStarts is starting
  // Counts the changes to all_; a kept list of a type is good while it matches.
  std::uint64_t generation_ = 1;
  mutable std::vector<TypedList> typed_;
  // Counts the objects made, renamed or marked; a kept FindObject answer is good while it matches.
  std::uint64_t objectsVersion_ = 1;
  struct FoundObject {
    std::string name;
    GameObject* object = nullptr;
    std::uint64_t version = 0;
  };
  static constexpr std::size_t kKeptFinds = 4;
  mutable std::array<FoundObject, kKeptFinds> found_;
  mutable std::size_t nextFound_ = 0;
};

template <typename T>
std::size_t Scene::TypeSlot() {
  static const std::size_t slot = nextTypeSlot_++;
  return slot;
}

template <typename T>
const std::vector<Scene::Typed>& Scene::ComponentsOfType() const {
  const std::size_t slot = TypeSlot<T>();
  if (slot >= typed_.size()) typed_.resize(slot + 1);
  TypedList& list = typed_[slot];
  if (list.generation != generation_) {
    list.items.clear();
    for (Component* c : all_)
      if (auto* typed = dynamic_cast<T*>(c)) list.items.push_back({c, typed});
    list.generation = generation_;
  }
  return list.items;
}

template <typename T>
T* Scene::FindFirst() const {
  for (const Typed& entry : ComponentsOfType<T>())
    if (entry.component->gameObject().activeInHierarchy() && !entry.component->destroying_)
      return static_cast<T*>(entry.typed);
  return nullptr;
}

template <typename T>
T* Scene::FindOne() const {
  for (const Typed& entry : ComponentsOfType<T>())
    if (!entry.component->destroying_) return static_cast<T*>(entry.typed);
  return nullptr;
}

template <typename T>
std::vector<T*> Scene::FindAll(bool includeInactive) const {
  std::vector<T*> found;
  FindAllInto(found, includeInactive);
  return found;
}

template <typename T>
void Scene::FindAllInto(std::vector<T*>& found, bool includeInactive) const {
  found.clear();
  for (const Typed& entry : ComponentsOfType<T>()) {
    const Component* c = entry.component;
    if (!c->destroying_ && (includeInactive || c->gameObject().activeInHierarchy()))
      found.push_back(static_cast<T*>(entry.typed));
  }
}

}  // namespace engine
