// A match button that clears the failure of this song, so the next miss counts as the first
// one again and the continue offer comes back. It changes no panel and reloads nothing. Main
// thread only.
#pragma once

#include "engine/core/Component.h"

namespace Halvex {

class GameStateManager;

class HomeButton : public engine::Component {
 public:
  GameStateManager* gameStateManager = nullptr;

  void Inject(engine::Injector& in) override;
  void OnClick();
};

}  // namespace Halvex
