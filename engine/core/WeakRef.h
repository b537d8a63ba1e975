// A non-owning reference to a component that knows when the component is gone (destroyed by
// the game or by a scene reload): Get() then returns nullptr instead of a dangling pointer.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {

template <typename T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* component) { Reset(component); }  // NOLINT: implicit, like a pointer

  void Reset(T* component = nullptr) {
    ptr_ = component;
    alive_ = component ? static_cast<const Component*>(component)->lifetime() : std::weak_ptr<const void>();
  }
  T* Get() const { return alive_.expired() ? nullptr : ptr_; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> alive_;
};

}  // namespace engine
