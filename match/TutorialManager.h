// The tutorial gate: holds the match still behind an overlay until the player touches the
// screen. Declared here with the operation the match flow calls; the overlay itself, the touch
// handling and the time and music hold come with the gate's own work.
#pragma once

#include "engine/core/Component.h"

namespace Halvex {

class TutorialManager : public engine::Component {
 public:
  // Shows the overlay; the gate freezes game time and the music until the next touch.
  virtual void ShowTutorial();
};

}  // namespace Halvex
