// Entry points the serve animations call at their key frames. Declared here with the two serve
// lists that listeners register on through the game state manager.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

class BallFlyEvent : public engine::Component {
 public:
  std::vector<std::function<void()>> afterPlayerServe;
  std::vector<std::function<void()>> afterAIServe;
};
