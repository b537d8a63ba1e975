// A match button that finishes the match at once: the result screen opens with the stars of
// the progress reached. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace Halvex {

class GameStateManager;

class WinButton : public engine::Component {
 public:
  GameStateManager* gameStateManager = nullptr;

  void Inject(engine::Injector& in) override;
  void OnClick();
};

}  // namespace Halvex
