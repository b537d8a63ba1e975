// An action list wired in the scene: each entry acts on one target object (a control's click,
// a check's outcome: "show this object", "call this component's method"). Because every entry
// names its target, a copied object's list is moved onto the copy's objects (Remap), so a copy
// of a song panel acts on its own parts, not on the template's. Main thread only.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/CopyMap.h"
#include "engine/core/GameObject.h"

namespace engine {

class ActionList {
 public:
  using Action = std::function<void(GameObject& target)>;

  void Add(GameObject& target, Action action) { entries_.push_back({&target, std::move(action)}); }
  // Calls `method` of the first T on `target`.
  template <typename T>
  void Add(GameObject& target, void (T::*method)()) {
    Add(target, [method](GameObject& o) {
      if (T* component = o.GetComponent<T>()) (component->*method)();
    });
  }
  // Sets the target's active flag.
  void AddSetActive(GameObject& target, bool active) {
    Add(target, [active](GameObject& o) { o.SetActive(active); });
  }

  // Runs every entry, in the order added, on a copy of the list (an action may change it).
  void Invoke() const {
    const std::vector<Entry> entries = entries_;
    for (const Entry& entry : entries) entry.action(*entry.target);
  }
  bool Empty() const { return entries_.empty(); }
  std::size_t Count() const { return entries_.size(); }

  void Remap(const CopyMap& map) {
    for (Entry& entry : entries_) map.Remap(entry.target);
  }

 private:
  struct Entry {
    GameObject* target;
    Action action;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
