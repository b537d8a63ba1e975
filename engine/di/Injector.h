// The injection container. A scene's builder binds types — each to the one component of that
// type in the scene (inactive objects included) or to a given object — and every component
// present when the scene loads receives its collaborators through its Inject(), after
// OnCreate/OnEnable and before its OnStart:
//
//   void Inject(Injector& in) override { in.Required(gameStateManager, "gameStateManager");
//                                        in.Optional(adsProvider, "adsProvider"); }
//
// A required field whose type has no binding, or a bound component type missing from the scene,
// stops the game with a message naming the component and the field. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/base/Assert.h"

namespace engine {

class Component;
class Scene;

class Injector {
 public:
  // Binds T to the one component of type T in the scene hierarchy.
  template <typename T>
  void BindComponent();
  // Binds T to a given object (a service that lives outside the scene).
  template <typename T>
  void BindInstance(T* instance);
  template <typename T>
  bool IsBound() const {
    return bindings_.count(typeid(T)) > 0;
  }

  template <typename T>
  void Required(T*& field, const char* fieldName);
  template <typename T>
  void Optional(T*& field, const char* fieldName);

  // Resolves the component bindings against `scene` and injects every component in it.
  void InjectAll(Scene& scene);
  void Clear() { bindings_.clear(); }

 private:
  struct Binding {
    std::string typeName;
    void* instance = nullptr;
    std::function<void*(const Scene&)> resolve;  // empty for instance bindings
  };
  template <typename T>
  T* Lookup(const char* fieldName, bool required);
  std::string Where(const char* fieldName) const;

  std::unordered_map<std::type_index, Binding> bindings_;
  const Component* injecting_ = nullptr;
};

std::string DemangledName(const std::type_info& type);

template <typename T>
void Injector::BindComponent() {
  bindings_[typeid(T)] = Binding{DemangledName(typeid(T)), nullptr, [](const auto& scene) -> void* {
                                   // Generic, so Scene need only be complete where T is bound.
                                   return scene.template FindOne<T>();
                                 }};
}

template <typename T>
void Injector::BindInstance(T* instance) {
  RB_ASSERT(instance != nullptr, "BindInstance of " + DemangledName(typeid(T)) + " with no object");
  bindings_[typeid(T)] = Binding{DemangledName(typeid(T)), instance, {}};
}

template <typename T>
T* Injector::Lookup(const char* fieldName, bool required) {
  auto it = bindings_.find(typeid(T));
  if (it == bindings_.end()) {
    RB_ASSERT(!required, "no binding for " + DemangledName(typeid(T)) + " required by " + Where(fieldName));
    return nullptr;
  }
  return static_cast<T*>(it->second.instance);
}

template <typename T>
void Injector::Required(T*& field, const char* fieldName) {
  field = Lookup<T>(fieldName, true);
}

template <typename T>
void Injector::Optional(T*& field, const char* fieldName) {
  field = Lookup<T>(fieldName, false);
}

}  // namespace engine
