/*
 * Takes components from creation to freeing, mostly through Refresh, which compares what a
 * component should be with its flags and calls OnCreate, OnEnable or OnDisable on a change.
 * Attaching a component, a change in its object's activity and the end of loading all lead there.
 * Newly live components wait in pendingStart_ for RunStarts, and the phases pass over those not
 * yet started. Destroy just marks; DestroyMarked frees in batches through DestroyNow, so a
 * callback that destroys its own object still returns into living memory.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
// Room for the components of a busy scene, so objects made during play seldom grow the lists
// the frame walks.
constexpr std::size_t kReservedComponents = 2048;
}  // namespace

std::atomic<std::size_t> Scene::nextTypeSlot_{0};

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
  for (auto* list : {&all_, &fixedStep_, &frame_, &lateFrame_, &pendingStart_, &snapshot_, &starting_})
    list->reserve(kReservedComponents);
}

Scene::~Scene() { UnloadAll(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  ++objectsVersion_;
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  if (parent) object.transform().SetParent(parent, false);
  return object;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
  // Build the whole copy inactive, then activate it once, so every callback sees it complete.
  CopyMap map;
  GameObject& copy = CopyObject(original, parent, false, map);
  for (const auto& entry : map.copies())
    for (const auto& component : entry.second->components()) component->RemapCopiedReferences(map);
  copy.SetActive(original.activeSelf());
  return copy;
}

GameObject& Scene::CopyObject(const GameObject& original, Transform* parent, bool active, CopyMap& map) {
  GameObject& copy = CreateObject(original.name(), parent);
  map.Add(original, copy);
  copy.SetTag(original.tag());
  // Must come before any component is attached, or the Refresh in Attach would call OnCreate on a
  // half-built copy. Children may have their own flag on: with the copy's root off, they are
  // inactive in the hierarchy too.
  copy.SetActive(active);
  copy.transform().SetLocalPosition(original.transform().localPosition());
  copy.transform().SetLocalEulerAngles(original.transform().localEulerAngles());
  copy.transform().SetLocalScale(original.transform().localScale());
  for (const auto& component : original.components()) {
    RB_ASSERT(component->cloner_, component->TypeName() + " on '" + original.name() + "' cannot be copied");
    copy.Attach(component->cloner_(*component), component->callbacks_, component->cloner_);
  }
  for (const Transform* child : original.transform().children()) {
    const GameObject& childObject = child->gameObject();
    if (!childObject.IsDestroyed()) CopyObject(childObject, &copy.transform(), childObject.activeSelf(), map);
  }
  return copy;
}

void Scene::Destroy(GameObject& object) {
  // Keeps an object from being listed twice, as when a child is destroyed before its parent: the
  // parent's walk then finds it marked.
  if (object.destroying_) return;
  object.destroying_ = true;
  ++objectsVersion_;
  markedObjects_.push_back(&object);
  for (Transform* child : object.transform().children()) Destroy(child->gameObject());
}

void Scene::Destroy(Component& component) {
  if (component.destroying_) return;
  markedComponents_.push_back(&component);
  component.destroying_ = true;
}

GameObject* Scene::FindObject(const std::string& name) const {
  // A kept answer for this name, or the entry to keep the new one in: the name's own stale
  // entry when there is one (no string to copy), else the oldest.
  FoundObject* slot = nullptr;
  // Version 0 means an entry never filled, since objectsVersion_ starts at 1. A nullptr answer is
  // kept as well, which is why CreateObject raises the version.
  for (FoundObject& kept : found_)
    if (kept.version != 0 && kept.name == name) {
      if (kept.version == objectsVersion_) return kept.object;
      slot = &kept;
      break;
    }
  GameObject* found = nullptr;
  for (const auto& object : objects_)
    if (object->name() == name && !object->destroying_) {
      found = object.get();
      break;
    }
  if (!slot) {
    slot = &found_[nextFound_];
    nextFound_ = (nextFound_ + 1) % kKeptFinds;
    slot->name = name;
  }
  slot->object = found;
  slot->version = objectsVersion_;
  return found;
}

void Scene::Register(Component& component) {
  all_.push_back(&component);
  ++generation_;
  if (component.callbacks_ & Component::kFixedStep) fixedStep_.push_back(&component);
  if (component.callbacks_ & Component::kFrame) frame_.push_back(&component);
  if (component.callbacks_ & Component::kLateFrame) lateFrame_.push_back(&component);
}

void Scene::Refresh(Component& c) {
  // While the scene is being built nothing is called; FinishLoading catches up, so the first
  // callbacks can find every object the builder made.
  if (loading_) return;
  const GameObject& object = c.gameObject();
  const bool objectActive = object.activeInHierarchy() && !object.destroying_;
  if (objectActive && !c.created_) {
    c.created_ = true;
    c.OnCreate();
  }
  const bool live = c.created_ && objectActive && c.enabled_ && !c.destroying_;
  if (live && !c.live_) {
    c.live_ = true;
    // A component switched off and on again before its start is listed twice; the started_ check
    // in RunStarts drops the second entry.
    if (!c.started_) pendingStart_.push_back(&c);
    c.OnEnable();
  } else if (!live && c.live_) {
    c.live_ = false;
    c.OnDisable();
  }
  // Depends on the object, not on live: disabling just the component does not stop its routines
  // here.
  if (!objectActive) engine_->routines().StopAll(c);
}

void Scene::RefreshObject(GameObject& object) {
  // Index loop: a callback may add components to this object.
  for (std::size_t i = 0; i < object.components_.size(); ++i) Refresh(*object.components_[i]);
}

void Scene::FinishLoading() {
  // Cleared first, since Refresh does nothing while it is set. The objects are walked by index
  // because OnCreate may add to objects_, and injection comes after these OnCreate and OnEnable
  // calls.
  loading_ = false;
  for (std::size_t i = 0; i < objects_.size(); ++i) RefreshObject(*objects_[i]);
  injector_.InjectAll(*this);
}

void Scene::RunStarts() {
  // A buffer of its own, kept: swapping with pendingStart_ would hand the phases' snapshot a
  // small buffer to grow again.
  starting_.assign(pendingStart_.begin(), pendingStart_.end());
  // Emptied before the calls, so what an OnStart makes live is queued for the next RunStarts.
  pendingStart_.clear();
  for (Component* c : starting_) {
    if (c->live_ && !c->started_) {
      c->started_ = true;
      c->OnStart();
    }
  }
  starting_.clear();
}

template <typename Fn>
void Scene::RunPhase(std::vector<Component*>& list, Fn callback) {
  // Callbacks may add components to the list being walked, which could move its storage; the copy
  // leaves newcomers for the next run of the phase. The flags are read just before each call, so a
  // component disabled by an earlier callback is skipped.
  snapshot_.assign(list.begin(), list.end());
  for (Component* c : snapshot_)
    if (c->live_ && c->started_) callback(*c);
}

void Scene::RunFixedSteps() {
  RunPhase(fixedStep_, [](Component& c) { c.OnFixedStep(); });
}
void Scene::RunFrames() {
  RunPhase(frame_, [](Component& c) { c.OnFrame(); });
}
void Scene::RunLateFrames() {
  RunPhase(lateFrame_, [](Component& c) { c.OnLateFrame(); });
}

void Scene::DestroyMarked() {
  // OnDestroy may mark more: repeat until nothing is left.
  while (!markedObjects_.empty() || !markedComponents_.empty()) {
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    objects.swap(markedObjects_);
    components.swap(markedComponents_);
    DestroyNow(std::move(objects), std::move(components));
  }
}

void Scene::UnloadAll() {
  std::vector<GameObject*> objects;
  ++objectsVersion_;
  for (auto& object : objects_) {
    object->destroying_ = true;
    objects.push_back(object.get());
  }
  // Whatever was marked is in the batch already; left here, it would be handled again after being
  // freed.
  markedObjects_.clear();
  markedComponents_.clear();
  DestroyNow(std::move(objects), {});
  DestroyMarked();
}

void Scene::DestroyNow(std::vector<GameObject*> objects, std::vector<Component*> components) {
  // Children first: deeper objects come before their parents.
  auto depth = [](const GameObject* o) {
    int d = 0;
    for (const Transform* t = o->transform().parent(); t; t = t->parent()) ++d;
    return d;
  };
  // A root has depth 0, its child 1 and a grandchild 2, giving grandchild, child, root; equal
  // depths keep their order.
  std::stable_sort(objects.begin(), objects.end(),
                   [&](const GameObject* a, const GameObject* b) { return depth(a) > depth(b); });
  for (GameObject* o : objects)
    for (auto& c : o->components_) {
      c->destroying_ = true;
      components.push_back(c.get());
    }
  // Everything is disabled before anything is destroyed.
  for (Component* c : components)
    if (c->live_) {
      c->live_ = false;
      c->OnDisable();
    }
  // A component whose object was never active got no OnCreate, and so gets no OnDestroy.
  for (Component* c : components)
    if (c->created_) c->OnDestroy();
  // Pending calls and routines must go before the component's memory does; coming after OnDestroy,
  // this also covers those started there.
  for (Component* c : components) {
    engine_->delayedCalls().CancelAll(*c);
    engine_->routines().StopAll(*c);
  }
  engine_->routines().Collect();
  for (GameObject* o : objects) engine_->NotifyObjectDestroyed(*o);

  // Free exactly this batch; anything marked by OnDestroy above goes in the next one.
  const std::unordered_set<Component*> deadComponents(components.begin(), components.end());
  const std::unordered_set<GameObject*> deadObjects(objects.begin(), objects.end());
  auto dead = [&](Component* c) { return deadComponents.count(c) > 0; };
  // These lists hold raw pointers and must let go before the owners free the components. snapshot_
  // and starting_ need no such pass, as they are refilled before being walked.
  for (auto* list : {&all_, &fixedStep_, &frame_, &lateFrame_, &pendingStart_}) std::erase_if(*list, dead);
  ++generation_;
  for (Component* c : components) {
    if (deadObjects.count(c->owner_)) continue;  // freed with its object below
    std::erase_if(c->owner_->components_, [c](const auto& p) { return p.get() == c; });
  }
  std::erase_if(objects_, [&](const auto& o) { return deadObjects.count(o.get()) > 0; });
  ++objectsVersion_;
}

}  // namespace engine
