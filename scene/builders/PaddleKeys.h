// The paddle steered with keys or a controller: while the left or right button is held (the
// arrow keys, A and D, a controller's D-pad or its left stick; see PlayerKeys) the paddle moves
// that way at kSpeed, fast enough to reach any landing of the court from any other in the time
// the shortest flight leaves. The first push while the tutorial gate holds the match lets it
// run, as a touch does (not while the match is paused). It steers only while game time runs (never behind the pause
// card, a continue offer or the result screen). Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace Halvex {
class TutorialManager;
}

class PaddleController;
class PauseMenu;

class PaddleKeys : public engine::Component {
 public:
  // World units a second: the paddle crosses its whole range (2 x 3.3) in about half a second,
  // several times what the quickest exchange of the bundled songs needs, and slow enough to stop
  // where the player means to.
  static constexpr float kSpeed = 12.0f;

  // Set by the scene.
  PaddleController* paddle = nullptr;
  Halvex::TutorialManager* tutorial = nullptr;
  PauseMenu* pause = nullptr;  // none: the match has no pause

  void OnFrame() override;

 private:
  bool steering_ = false;
};
