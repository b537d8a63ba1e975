#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Every live component of `object` hears that it touched `other`. Index loop: a handler may add
// components.
void Tell(GameObject& object, Collider& other) {
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component& component = *object.components()[i];
    if (component.IsLive()) component.OnTriggerEnter(other);
  }
}

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(&engine) {
  if (Scene* scene = engine.scene())
    for (const auto& object : scene->objects())
      for (const auto& component : object->components())
        if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->IsLive()) Add(*collider);
}

void PhysicsSystem::Add(Collider& collider) {
  colliders_.push_back({&collider, 0, 0});
  unsorted_ = true;
}

void PhysicsSystem::Remove(Collider& collider) {
  std::erase_if(colliders_, [&](const Listed& listed) { return listed.collider == &collider; });
}

void PhysicsSystem::Forget(const Collider& collider) {
  std::erase_if(overlapping_, [id = collider.id()](const Pair& p) { return p.first == id || p.second == id; });
}

void PhysicsSystem::OnSceneUnloaded() {
  overlapping_.clear();
  colliders_.clear();
}

void PhysicsSystem::SortColliders() {
  for (Listed& listed : colliders_) {
    const GameObject& object = listed.collider->gameObject();
    const auto& components = object.components();
    listed.objectOrder = object.creationOrder();
    listed.place = static_cast<std::size_t>(
        std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == listed.collider; }) -
        components.begin());
  }
  std::sort(colliders_.begin(), colliders_.end(), [](const Listed& a, const Listed& b) {
    return a.objectOrder != b.objectOrder ? a.objectOrder < b.objectOrder : a.place < b.place;
  });
  unsorted_ = false;
}

PhysicsSystem::Pair PhysicsSystem::KeyOf(const Collider& a, const Collider& b) { return std::minmax(a.id(), b.id()); }

bool PhysicsSystem::AreOverlapping(const Collider& a, const Collider& b) const {
  return std::find(overlapping_.begin(), overlapping_.end(), KeyOf(a, b)) != overlapping_.end();
}

void PhysicsSystem::CheckTriggers() {
  if (unsorted_) SortColliders();
  live_.clear();
  for (const Listed& listed : colliders_) live_.push_back({listed.collider, listed.collider->worldVolume()});

  next_.clear();
  entered_.clear();
  for (std::size_t i = 0; i < live_.size(); ++i) {
    for (std::size_t j = i + 1; j < live_.size(); ++j) {
      Collider& a = *live_[i].collider;
      Collider& b = *live_[j].collider;
      if (&a.gameObject() == &b.gameObject() || !Collider::Overlap(live_[i].volume, live_[j].volume)) continue;
      const Pair key = KeyOf(a, b);
      next_.push_back(key);
      if (std::find(overlapping_.begin(), overlapping_.end(), key) == overlapping_.end()) entered_.emplace_back(&a, &b);
    }
  }
  overlapping_.swap(next_);

  // Handlers run after the whole test, so whatever they move or disable is seen next step.
  // Destruction is deferred to the end of the frame, so the pointers stay valid here.
  for (auto [a, b] : entered_) {
    if (!a->IsLive() || !b->IsLive()) {
      // Disabled by an earlier handler: no report, and a fresh one once it is back.
      std::erase(overlapping_, KeyOf(*a, *b));
      continue;
    }
    // Both sides hear of a reported pair, even if the first side's handler disabled something.
    Tell(a->gameObject(), *b);
    Tell(b->gameObject(), *a);
  }
  entered_.clear();
}

}  // namespace engine
