// A match button that starts the song titled gameTitle in place, without a scene reload and
// without making it the current song. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Halvex {

class GameStateManager;

class StartButton : public engine::Component {
 public:
  GameStateManager* gameStateManager = nullptr;
  // The song's title; set by the scene.
  std::string gameTitle;

  void Inject(engine::Injector& in) override;
  void OnClic();
};

}  // namespace Halvex
