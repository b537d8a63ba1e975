// A scene component with one shared instance: Instance() finds the first active T in the loaded
// scene and remembers it until it is destroyed (a scene reload finds the new scene's one).
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/WeakRef.h"

template <typename T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    if (T* stored = instance.Get()) return stored;
    engine::Engine* eng = engine::Engine::Current();
    T* found = eng && eng->scene() ? eng->scene()->template FindFirst<T>() : nullptr;
    instance.Reset(found);
    return found;
  }
  static void SetInstance(T* value) { instance.Reset(value); }

 private:
  static inline engine::WeakRef<T> instance;
};
