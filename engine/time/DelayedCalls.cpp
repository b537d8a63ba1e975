/*
 * Keeps pending calls in one vector sorted by due time, then by scheduling order, and runs them
 * from the front. Both Schedule forms stamp a rising order number, which breaks ties and lets
 * RunDue tell older calls from those added while it runs.
 */
#include "engine/time/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

void DelayedCalls::Schedule(const Component& owner, double dueTime, std::function<void()> call) {
  Insert(Entry{dueTime, nextOrder_++, &owner, std::move(call)});
}

void DelayedCalls::Schedule(Component& owner, double dueTime, void (Component::*method)()) {
  Insert(Entry{dueTime, nextOrder_++, &owner, nullptr, method});
}

void DelayedCalls::Insert(Entry entry) {
  auto at = std::upper_bound(entries_.begin(), entries_.end(), entry, [](const Entry& a, const Entry& b) {
    return a.due < b.due || (a.due == b.due && a.order < b.order);
  });
  entries_.insert(at, std::move(entry));
}

void DelayedCalls::CancelAll(const Component& owner) {
  std::erase_if(entries_, [&](const Entry& e) { return e.owner == &owner; });
}

bool DelayedCalls::HasPending(const Component& owner) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.owner == &owner; });
}

void DelayedCalls::RunDue(double now) {
  // With orders 0 to 4 given out this is 5; a call scheduled during the run gets 5 or more and is
  // passed over below even if already due.
  const std::uint64_t scheduledBefore = nextOrder_;
  // Take the earliest due call one at a time: a call may schedule or cancel others.
  while (true) {
    auto next = std::find_if(entries_.begin(), entries_.end(),
                             [&](const Entry& e) { return e.due > now || e.order < scheduledBefore; });
    if (next == entries_.end() || next->due > now) return;
    // Taken out and erased before it runs, because the call may itself insert or cancel and so
    // invalidate the iterator.
    auto call = std::move(next->call);
    const auto method = next->method;
    // A method was scheduled on a component the caller could change.
    auto* owner = const_cast<Component*>(next->owner);
    entries_.erase(next);
    if (method != nullptr)
      (owner->*method)();
    else
      call();
  }
}

}  // namespace engine
