// A reusable one-shot: fires its wired actions the first time the published song progress
// reaches a set value, then never again in this scene. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/events/CallbackList.h"

class CheckIfProgressReached : public engine::Component {
 public:
  using Action = std::function<void()>;

  // The progress at which to fire, 0 to 1; set by the scene.
  float onProgress = 0.0f;
  // Invoked once when the progress reaches onProgress.
  engine::CallbackList<> onCheckTrue;
  // Wired by the scene; this component never invokes it.
  std::vector<Action> onCheckFalse;
  bool checkedT = false;

  void OnEnable() override;
  void OnDisable() override;

  void OnProgress(float progress);
};
