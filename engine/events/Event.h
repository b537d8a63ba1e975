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
    Add(Entry{Key::Of(object, method), [object, method](Args... args) { (object->*method)(args...); }});
  }
  template <typename T>
  void Unsubscribe(T* object, void (T::*method)(Args...)) {
    Remove(Key::Of(object, method));
  }
  // A subscriber that is not a member function; `owner` and `tag` identify it for Unsubscribe.
  void Subscribe(const void* owner, int tag, std::function<void(Args...)> fn) {
    Add(Entry{Key::Of(owner, tag), std::move(fn)});
  }
  void Unsubscribe(const void* owner, int tag) { Remove(Key::Of(owner, tag)); }
  // The list is copied when it changes, never when it is raised: the raise holds on to the list
  // as it was, so an event raised every frame allocates nothing.
  void Raise(Args... args) const {
    if (!entries_) return;
    const std::shared_ptr<const std::vector<Entry>> snapshot = entries_;
    for (const auto& entry : *snapshot) entry.fn(args...);
  }
  template <typename T>
  bool Contains(T* object, void (T::*method)(Args...)) const {
    const Key key = Key::Of(object, method);
    return entries_ && std::any_of(entries_->begin(), entries_->end(), [&](const Entry& e) { return e.key == key; });
  }
  // Removes every subscription `object` holds.
  void UnsubscribeAll(const void* object) {
    while (entries_) {
      auto it =
          std::find_if(entries_->begin(), entries_->end(), [&](const Entry& e) { return e.key.object == object; });
      if (it == entries_->end()) return;
      Remove(it->key);
    }
  }
  std::size_t Count() const { return entries_ ? entries_->size() : 0; }
  bool Empty() const { return Count() == 0; }
  // Only for tests and app shutdown: the game never clears a list.
  void ClearForTesting() { entries_.reset(); }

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

  void Add(Entry entry) {
    auto next = entries_ ? std::make_shared<std::vector<Entry>>(*entries_) : std::make_shared<std::vector<Entry>>();
    next->push_back(std::move(entry));
    entries_ = std::move(next);
  }
  void Remove(const Key& key) {
    if (!entries_) return;
    auto it = std::find_if(entries_->begin(), entries_->end(), [&](const Entry& e) { return e.key == key; });
    if (it == entries_->end()) return;
    auto next = std::make_shared<std::vector<Entry>>(*entries_);
    next->erase(next->begin() + (it - entries_->begin()));
    if (next->empty())
      entries_.reset();
    else
      entries_ = std::move(next);
  }

  // Null while nobody listens.
  std::shared_ptr<const std::vector<Entry>> entries_;
};

}  // namespace engine
