// Finds trigger overlaps. After every fixed step it tests each pair of live colliders on
// different objects; for a pair that has just begun to overlap, every live component of each
// object gets OnTriggerEnter(the other object's collider). A pair is reported once per overlap:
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
  explicit PhysicsSystem(Engine& engine) : engine_(&engine) {}

  // Tests all pairs now; the engine calls it after each fixed step.
  void CheckTriggers();
  // Pairs overlapping as of the last check.
  std::size_t overlapCount() const { return overlapping_.size(); }
  bool AreOverlapping(const Collider& a, const Collider& b) const;

  void OnAfterFixedStep() override { CheckTriggers(); }
  void OnObjectDestroyed(GameObject& object) override;
  void OnSceneUnloaded() override { overlapping_.clear(); }

 private:
  // Collider ids, smaller first.
  using Pair = std::pair<std::uint64_t, std::uint64_t>;
  static Pair KeyOf(const Collider& a, const Collider& b);

  Engine* engine_;
  // Few pairs overlap at once, so plain lists that keep their storage beat a tree that allocates
  // a node per pair and step.
  std::vector<Pair> overlapping_;
  struct Placed {
    Collider* collider;
    Collider::Volume volume;
  };
  std::vector<Placed> live_;                               // reused between checks
  std::vector<std::pair<Collider*, Collider*>> entered_;  // reused between checks
  std::vector<Pair> next_;                                 // reused between checks
};

}  // namespace engine
