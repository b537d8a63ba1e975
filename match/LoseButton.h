// A match button that does nothing when pressed. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace Halvex {

class GameStateManager;

class LoseButton : public engine::Component {
 public:
  GameStateManager* gameStateManager = nullptr;

  void Inject(engine::Injector& in) override;
  void OnClick();
};

}  // namespace Halvex
