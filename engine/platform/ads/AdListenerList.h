// The listeners of one ad event: (object, method) pairs in registration order. Registering a
// pair that is already there does nothing, so a service may register its handlers every time
// it initializes and each still hears an event once. Only AdMediation raises the event.
// Main thread only.
#pragma once

#include "engine/events/Event.h"

namespace engine {

class AdMediation;

template <typename... Args>
class AdListenerList {
 public:
  template <typename T>
  void Add(T* object, void (T::*method)(Args...)) {
    if (!event_.Contains(object, method)) event_.Subscribe(object, method);
  }
  template <typename T>
  void Remove(T* object, void (T::*method)(Args...)) {
    event_.Unsubscribe(object, method);
  }
  // Drops every listener of this object (before the object goes away).
  void RemoveAllOf(const void* object) { event_.UnsubscribeAll(object); }
  std::size_t Count() const { return event_.Count(); }

 private:
  friend class AdMediation;

  // A listener may register or drop listeners while the event is delivered.
  void Raise(Args... args) const { event_.Raise(args...); }

  Event<Args...> event_;
};

}  // namespace engine
