// A subsystem the engine drives at fixed points of every frame (audio devices, trigger checks,
// tweens, the renderer). Systems are owned by the Engine and live as long as it does.
#pragma once

namespace engine {

class Engine;
class GameObject;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;

  // The engine has just taken the system (Engine::AddSystem); it owns it from now on and
  // destroys it before its own clocks.
  virtual void OnAdded(Engine& /*engine*/) {}

  // Right after the clocks advanced for a frame (real delta, unscaled), before any callback.
  // The virtual audio device consumes exactly this much audio here.
  virtual void OnClocksAdvanced(double /*realDelta*/) {}
  // After the fixed-step callbacks of each fixed step (trigger checks run here).
  virtual void OnAfterFixedStep() {}
  // After delayed calls and routines: tweens advance, scaled by the game delta or by real delta.
  virtual void OnAnimate(double /*gameDelta*/, double /*realDelta*/) {}
  // After late-frame callbacks, when a renderer is attached.
  virtual void OnRender() {}
  // An object is about to be freed (end of frame, or its scene unloads): drop what refers to it.
  virtual void OnObjectDestroyed(GameObject& /*object*/) {}
  // The current scene's objects have all been destroyed (a reload or shutdown).
  virtual void OnSceneUnloaded() {}
};

}  // namespace engine
