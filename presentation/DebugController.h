// A developer pulse: on every onset the rhythm walk acts on, the debug image jumps to twice its
// size and shrinks back over 1 s. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class UIImage;
}

namespace Halvex {
class RhythmizationManager;
}

class DebugController : public engine::Component {
 public:
  // Set by the scene.
  Halvex::RhythmizationManager* rhythmizationManager = nullptr;
  engine::UIImage* debugImage = nullptr;

  void OnStart() override;
  void AnimateDebugImage();
};
