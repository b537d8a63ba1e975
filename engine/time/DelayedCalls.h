// Calls scheduled by components for a later moment of scaled game time. Calls due at the same
// moment run in the order they were scheduled; calls scheduled while due calls run wait for
// the next frame. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;

class DelayedCalls {
 public:
  // Room for the calls a game has pending at once, so scheduling during play allocates nothing.
  DelayedCalls() { entries_.reserve(64); }
  void Schedule(const Component& owner, double dueTime, std::function<void()> call);
  // A method of the owner's own (a method of its class, converted): kept as it is, with no
  // function object to allocate.
  void Schedule(Component& owner, double dueTime, void (Component::*method)());
  void CancelAll(const Component& owner);
  bool HasPending(const Component& owner) const;
  std::size_t Count() const { return entries_.size(); }
  void RunDue(double now);
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    double due;
    std::uint64_t order;
    const Component* owner;
    std::function<void()> call;
    void (Component::*method)() = nullptr;  // called on the owner instead of `call` when set
  };
  void Insert(Entry entry);
  std::vector<Entry> entries_;  // sorted by (due, order)
  std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
