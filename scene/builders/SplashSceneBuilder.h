// Builds the launch splash, a scene of its own shown once per launch: the game's name on the
// menu's backdrop for two seconds, after which the splash reveals the game, that is, loads the
// match scene. Main thread only.
#pragma once

#include <string>

namespace engine {
class Application;
class Engine;
class Scene;
}  // namespace engine

class SplashSceneBuilder {
 public:
  SplashSceneBuilder() = delete;

  static inline const std::string kSceneName = "splash";

  // Registers the splash under kSceneName; it goes on to `nextScene`. `application` (the
  // device's screen settings) may be null and must otherwise outlive every load.
  static void Register(engine::Engine& engine, const std::string& nextScene, engine::Application* application);
  static void Build(engine::Scene& scene, const std::string& nextScene, engine::Application* application);
};
