// The base of every behaviour attached to a GameObject. The engine calls the lifecycle
// callbacks below; a component overrides the ones it needs. Main thread only.
//
// Lifecycle: OnCreate once, when its object first becomes active; OnEnable / OnDisable each
// time it becomes live (enabled, on an object active in the hierarchy) or stops being live;
// OnStart once, at the start of the first frame in which it is live, before its first fixed
// step or frame; then OnFixedStep, OnFrame and OnLateFrame while live; OnDestroy when destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/time/Routine.h"

namespace engine {

class Collider;
class CopyMap;
class Engine;
class GameObject;
class Injector;
class Input;
class Scene;
class Time;
class Transform;

class Component {
 public:
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;
  Time& time() const;
  const Input& input() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not being destroyed.
  bool IsLive() const { return live_; }
  // OnStart has run.
  bool started() const { return started_; }
  // Expires when this component is freed (see WeakRef).
  std::weak_ptr<const void> lifetime() const { return alive_; }
  // The class name, for messages ("GameStateManager").
  std::string TypeName() const;

  // Delayed calls in scaled game time. They run even while the component is disabled and are
  // dropped when it is destroyed. Calls due at the same time run in the order scheduled.
  void Invoke(std::function<void()> call, double seconds);
  // A method of this component's own class; scheduling it allocates nothing.
  template <typename T>
  void Invoke(void (T::*method)(), double seconds) {
    static_assert(std::is_base_of_v<Component, T>, "Invoke a method of the component's own class");
    InvokeMethod(static_cast<void (Component::*)()>(method), seconds);
  }
  void CancelInvokes();
  bool IsInvoking() const;

  // Routines run until they finish, are stopped, or their object is deactivated or destroyed.
  // The routine runs at once up to its first wait.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Lifecycle callbacks.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnFixedStep() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // A trigger collider on this object began to overlap `other` (reported in the fixed step).
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  // Declares the collaborators this component receives from the scene's injector.
  virtual void Inject(Injector& /*injector*/) {}
  // This component is a copy made by Scene::Instantiate: references it holds into the copied
  // hierarchy are moved onto the copy here, before the copy becomes active.
  virtual void RemapCopiedReferences(const CopyMap& /*map*/) {}

 protected:
  Component() = default;
  // Copies (used when an object is copied) start a fresh lifecycle; only `enabled` carries over.
  Component(const Component& other) : enabled_(other.enabled_) {}

 private:
  void InvokeMethod(void (Component::*method)(), double seconds);
  friend class GameObject;
  friend class Scene;

  // Which per-frame callbacks a class overrides, so the frame skips the others.
  enum CallbackFlag : std::uint8_t { kFixedStep = 1, kFrame = 2, kLateFrame = 4 };
  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  GameObject* owner_ = nullptr;
  Cloner cloner_ = nullptr;
  std::uint8_t callbacks_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool destroying_ = false;
  std::shared_ptr<const void> alive_ = std::make_shared<char>(0);
};

}  // namespace engine
