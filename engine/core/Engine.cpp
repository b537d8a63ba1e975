/*
 * Runs the game frame by frame and swaps scenes between frames. LoadScene only notes a name; Frame
 * acts on it as its last step, so no scene is replaced while its own callbacks run. Systems are
 * called in the order they were added.
 */
#include "engine/core/Engine.h"

#include <cmath>

#include "engine/base/Assert.h"
#include "engine/input/InputRecording.h"

namespace engine {

namespace {
Engine* current = nullptr;
}

Engine::Engine() { current = this; }

Engine::~Engine() {
  // Done first, while the systems, delayed calls and Current() can still be used by whatever runs
  // during the unload.
  UnloadScene();
  // A newer engine may have taken over as the current one; it must stay so.
  if (current == this) current = nullptr;
}

Engine* Engine::Current() { return current; }

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void Engine::LoadScene(const std::string& name) {
  RB_ASSERT(HasScene(name), "no scene registered as '" + name + "'");
  requestedScene_ = name;
}

void Engine::LoadSceneNow(const std::string& name) {
  LoadScene(name);
  LoadRequestedScene();
}

void Engine::UnloadScene() {
  if (!scene_) return;
  scene_->UnloadAll();
  scene_.reset();
  // Calls still waiting belong to components that went with the scene.
  delayedCalls_.Clear();
  routines_.Collect();
  for (auto& system : systems_) system->OnSceneUnloaded();
}

void Engine::LoadRequestedScene() {
  // The request is cleared before the builder runs, so a LoadScene made while building stays
  // pending for the end of a later frame.
  const std::string name = std::exchange(requestedScene_, {});
  UnloadScene();
  scene_ = std::make_unique<Scene>(*this, name);
  ++sceneLoads_;
  builders_.at(name)(*scene_);
  scene_->FinishLoading();
}

void Engine::NotifyObjectDestroyed(GameObject& object) {
  for (auto& system : systems_) system->OnObjectDestroyed(object);
}

void Engine::Frame(double realDelta, const InputFrame& input) {
  if (recording_) recording_->Append(realDelta, input);
  input_.SetFrame(input);
  time_.AdvanceFrame(realDelta);
  for (auto& system : systems_) system->OnClocksAdvanced(realDelta);

  if (scene_) scene_->RunStarts();
  // A long frame can take several fixed steps and a short one none.
  while (time_.FixedStepDue()) {
    time_.BeginFixedStep();
    if (scene_) scene_->RunFixedSteps();
    for (auto& system : systems_) system->OnAfterFixedStep();
    time_.EndFixedStep();
  }
  if (scene_) scene_->RunFrames();
  delayedCalls_.RunDue(time_.time());
  routines_.ResumeReady();
  for (auto& system : systems_) system->OnAnimate(time_.deltaTime(), time_.realDeltaTime());
  if (scene_) scene_->RunLateFrames();
  for (auto& system : systems_) system->OnRender();

  if (scene_) scene_->DestroyMarked();
  if (!requestedScene_.empty()) LoadRequestedScene();
}

void Engine::RunFrames(int count, double delta) {
  for (int i = 0; i < count; ++i) Frame(delta, input_.HeldState());
}

void Engine::RunSeconds(double seconds, double delta) {
  // Rounds to the nearest whole frame: 1 second at 1/60 gives 60 frames, and 0.02 seconds (1.2
  // frames) gives 1.
  RunFrames(static_cast<int>(std::lround(seconds / delta)), delta);
}

}  // namespace engine
