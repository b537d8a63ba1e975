// Loads another scene as soon as its object becomes active: the launch splash reveals the game
// by activating one. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"

class SceneSwitch : public engine::Component {
 public:
  explicit SceneSwitch(std::string sceneName) : sceneName_(std::move(sceneName)) {}

  void OnEnable() override;

 private:
  std::string sceneName_;
};
