// A multicast callback list. Subscribers are (object, method) pairs kept in subscription order;
// Unsubscribe removes one occurrence of the same pair; Raise calls a snapshot of the list, in
// order, synchronously, so callbacks may subscribe or unsubscribe while it runs.
// Main thread only; no locks.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
 public:
  template <typename T>
  void Subscribe(T* object, void (T::*method)(Args...)) {
    entries_.push_back(std::make_shared<const Entry>(
        Entry{Key::Of(object, method), [object, method](Args... args) { (object->*method)(args...); }}));
  }

  template <typename T>
  void Unsubscribe(T* object, void (T::*method)(Args...)) {
    const Key key = Key::Of(object, method);
    Remove(key);
  }

  // A subscriber that is not a member function; `owner` and `tag` identify it for Unsubscribe.
  void Subscribe(const void* owner, int tag, std::function<void(Args...)> fn) {
    entries_.push_back(std::make_shared<const Entry>(Entry{Key::Of(owner, tag), std::move(fn)}));
  }
  void Unsubscribe(const void* owner, int tag) { Remove(Key::Of(owner, tag)); }

  void Raise(Args... args) const {
    if (entries_.empty()) return;
    // The snapshot shares the entries; the outermost raise reuses one buffer, so a steady
    // game raises without allocating. A raise from inside a callback takes its own copy.
    if (raising_) {
      const std::vector<std::shared_ptr<const Entry>> nested = entries_;
      for (const auto& entry : nested) entry->fn(args...);
      return;
    }
    raising_ = true;
    snapshot_.assign(entries_.begin(), entries_.end());
    for (const auto& entry : snapshot_) entry->fn(args...);
    snapshot_.clear();
    raising_ = false;
  }

  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  // Only for tests and app shutdown: the game never clears a list.
  void ClearForTesting() { entries_.clear(); }

 private:
  // Identity of a subscription: the object's address plus the raw bytes of the method pointer.
  struct Key {
    const void* object = nullptr;
    std::type_index type = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> method{};

    template <typename T, typename M>
    static Key Of(const T* object, M member) {
      static_assert(sizeof(M) <= 2 * sizeof(void*));
      Key key;
      key.object = object;
      key.type = typeid(M);
      std::memcpy(key.method.data(), &member, sizeof(M));
      return key;
    }
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Key key;
    std::function<void(Args...)> fn;
  };

  void Remove(const Key& key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->key == key; });
    if (it != entries_.end()) entries_.erase(it);
  }

  std::vector<std::shared_ptr<const Entry>> entries_;
  mutable std::vector<std::shared_ptr<const Entry>> snapshot_;
  mutable bool raising_ = false;
};

}  // namespace engine
