// The engine: clocks, input, the current scene and its registry, delayed calls, routines and
// the subsystems, run one frame at a time. Front-ends (the window, a headless run, a test) call
// Frame() with the frame's real delta and input. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/base/Random.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/RoutineRunner.h"
#include "engine/time/Time.h"

namespace engine {

class InputRecording;

class Engine {
 public:
  using SceneBuilder = std::function<void(Scene&)>;

  Engine();
  ~Engine();
  // The engine of this run (the most recently created one that still exists), for the few
  // process-wide fronts that look objects up without a component of their own.
  static Engine* Current();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  // The one source of random numbers of a run: a seed plus a recorded input replays it exactly.
  Random& random() { return random_; }
  DelayedCalls& delayedCalls() { return delayedCalls_; }
  RoutineRunner& routines() { return routines_; }

  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
  // Loads (or reloads) a scene by name at the end of the current frame.
  void LoadScene(const std::string& name);
  // Loads at once; for start-up and tests, never from inside a frame.
  void LoadSceneNow(const std::string& name);
  Scene* scene() { return scene_.get(); }
  const Scene* scene() const { return scene_.get(); }
  // How many scenes have been loaded so far (a reload counts).
  int sceneLoads() const { return sceneLoads_; }

  template <typename T, typename... Args>
  T& AddSystem(Args&&... args);
  template <typename T>
  T* GetSystem() const;

  // Tells every system that an object is about to be freed (called by the scene).
  void NotifyObjectDestroyed(GameObject& object);

  // Every frame's (delta, input) is appended to this recording while it is set.
  void SetRecording(InputRecording* recording) { recording_ = recording; }

  // One frame, in this order:
  //  1. the frame's input is set;
  //  2. clocks advance (game time by the capped real delta x time scale); systems see the
  //     real delta (the virtual audio device consumes it);
  //  3. OnStart of components that became live since the last frame;
  //  4. fixed steps while the fixed clock is behind game time: OnFixedStep of every live
  //     component, then the systems' fixed-step work (trigger checks); none at time scale 0;
  //  5. OnFrame;
  //  6. delayed calls that are due, then routines whose wait is over;
  //  7. systems animate (tweens, by game delta or by real delta);
  //  8. OnLateFrame;
  //  9. systems render;
  // 10. marked objects are destroyed, then a requested scene load happens.
  void Frame(double realDelta, const InputFrame& input);
  // Frames of `delta` seconds with the input unchanged (pointer state kept, no new edges).
  void RunFrames(int count, double delta = 1.0 / 60.0);
  void RunSeconds(double seconds, double delta = 1.0 / 60.0);

 private:
  void LoadRequestedScene();
  void UnloadScene();

  Time time_;
  Input input_;
  Random random_;
  DelayedCalls delayedCalls_;
  RoutineRunner routines_{time_};
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
  std::unordered_map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> scene_;
  std::string requestedScene_;
  int sceneLoads_ = 0;
  InputRecording* recording_ = nullptr;
};

template <typename T, typename... Args>
T& Engine::AddSystem(Args&&... args) {
  static_assert(std::is_base_of_v<EngineSystem, T>);
  RB_ASSERT(!systemsByType_.count(typeid(T)), "system added twice");
  auto system = std::make_unique<T>(std::forward<Args>(args)...);
  T& added = *system;
  systemsByType_[typeid(T)] = system.get();
  systems_.push_back(std::move(system));
  added.OnAdded(*this);
  return added;
}

template <typename T>
T* Engine::GetSystem() const {
  auto it = systemsByType_.find(typeid(T));
  return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
}

}  // namespace engine
