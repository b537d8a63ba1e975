// Loads another scene as soon as its object becomes active: the launch splash reveals the game
// by activating one. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Scene;
class UIButton;
}  // namespace engine

class SceneSwitch : public engine::Component {
 public:
  explicit SceneSwitch(std::string sceneName) : sceneName_(std::move(sceneName)) {}

  // Makes `control` open `sceneName` when pressed: an inactive switch named `name` under
  // `parent` that the press activates.
  static void OpenOnClick(engine::Scene& scene, engine::UIButton& control, engine::GameObject& parent,
                          const std::string& name, const std::string& sceneName);

  void OnEnable() override;

 private:
  std::string sceneName_;
};
