// Builds the loading overlay: the whole screen covered, with a short message, shown while a
// scene starts and while it reloads. Main thread only.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class LoadingPanelBuilder {
 public:
  LoadingPanelBuilder() = delete;

  static constexpr int kOrder = 40;

  static engine::GameObject& Build(engine::Scene& scene);
};
