// The launch splash: keeps the screen awake, locks portrait, and two seconds of game time after
// it first becomes active reveals the object that holds the game content. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Application;
class GameObject;
}  // namespace engine

class SplashSceneLogic : public engine::Component {
 public:
  static constexpr double kSplashSeconds = 2.0;

  // The game content, inactive during the splash; set by the scene.
  engine::GameObject* scene = nullptr;
  // The device settings it changes; when none is bound the splash only waits.
  engine::Application* application = nullptr;

  void Inject(engine::Injector& in) override;
  void OnStart() override;
  void StartNewScene();
};
