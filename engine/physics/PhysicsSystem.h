// Finds trigger overlaps. It keeps the live colliders (each adds itself when it becomes live and
// leaves when it stops), in the order of the scene's objects and their components, so a step
// looks at nothing else. After every fixed step it tests each pair of them on different objects;
// for a pair that has just begun to overlap, every live component of each object gets
// OnTriggerEnter(the other object's collider). A pair is reported once per overlap:
// not again while it lasts, again after it separated (or one side was disabled) and meets anew.
// Added to the Engine with AddSystem<PhysicsSystem>(engine). Main thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/physics/Collider.h"

namespace engine {

class Engine;

class PhysicsSystem : public EngineSystem {
 public:
  // Colliders already live in the engine's scene are listed at once.
  explicit PhysicsSystem(Engine& engine);

  // A collider became live / stopped being live (Collider's OnEnable and OnDisable).
  void Add(Collider& collider);
  void Remove(Collider& collider);
  // A collider is being destroyed: the pairs it was in are dropped.
  void Forget(const Collider& collider);
  std::size_t colliderCount() const { return colliders_.size(); }

  // Tests all pairs now; the engine calls it after each fixed step.
  void CheckTriggers();
  // Pairs overlapping as of the last check.
  std::size_t overlapCount() const { return overlapping_.size(); }
  bool AreOverlapping(const Collider& a, const Collider& b) const;

  void OnAfterFixedStep() override { CheckTriggers(); }
  void OnSceneUnloaded() override;

 private:
  // Collider ids, smaller first.
  using Pair = std::pair<std::uint64_t, std::uint64_t>;
  static Pair KeyOf(const Collider& a, const Collider& b);
  // Puts the list back in scene order after colliders came or went.
  void SortColliders();

  Engine* engine_;
  // Few pairs overlap at once, so plain lists that keep their storage beat a tree that allocates
  // a node per pair and step.
  std::vector<Pair> overlapping_;
  // Where a listed collider stands in the scene: its object's creation order (the order of the
  // scene's objects), then its place among the object's components.
  struct Listed {
    Collider* collider;
    std::uint64_t objectOrder;
    std::size_t place;
  };
  std::vector<Listed> colliders_;
  bool unsorted_ = false;
  struct Placed {
    Collider* collider;
    Collider::Volume volume;
  };
  std::vector<Placed> live_;                               // reused between checks
  std::vector<std::pair<Collider*, Collider*>> entered_;  // reused between checks
  std::vector<Pair> next_;                                 // reused between checks
};

}  // namespace engine
