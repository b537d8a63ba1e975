// Everything the game can read of input in one frame. Pointer coordinates are screen pixels
// from the top-left corner. A press and a release can both fall in one frame (a quick tap).
#pragma once

#include "engine/input/Key.h"

namespace engine {

struct InputFrame {
  float pointerX = 0.0f;
  float pointerY = 0.0f;
  bool pointerPressed = false;  // held at the end of the frame
  bool pointerDown = false;     // a press began during the frame
  bool pointerUp = false;       // a press ended during the frame
  // How long before the moment the frame's clocks stand for the press began (with pointerDown):
  // a tap timed within its frame, for what measures taps against the sound.
  float pointerDownAge = 0.0f;
  float wheel = 0.0f;           // wheel notches turned during the frame, positive away from the user
  int screenWidth = 540;
  int screenHeight = 960;
  KeySet keysHeld;
  KeySet keysDown;  // went down during the frame

  // The same state with no press, release or key going down: the next frame if nothing happens.
  InputFrame WithoutEdges() const {
    InputFrame next = *this;
    next.pointerDown = next.pointerUp = false;
    next.pointerDownAge = 0.0f;
    next.wheel = 0.0f;
    next.keysDown.Clear();
    return next;
  }
  bool operator==(const InputFrame&) const = default;
};

}  // namespace engine
