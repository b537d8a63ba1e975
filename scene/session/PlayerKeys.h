// The player's keys, turned into the game controller's buttons before the game reads a frame,
// so that the keyboard and a controller play the same way and the game reads one set:
//   Left / A -> PadLeft, Right / D -> PadRight, Up -> PadUp, Down -> PadDown   steer, move the focus
//   Enter -> PadA                                                              press the focused control
//   Escape -> PadB                                                             back (in a match: pause)
//   P, Space -> PadStart                                                       pause
// P, A and D are also developer shortcuts; for the player they mean the above, so they never
// reach the game as letters (the developer's paddle smash, paint splashes and star re-announce
// lose their keys). Pure input arithmetic; any thread.
#pragma once

#include "engine/input/InputFrame.h"

class PlayerKeys {
 public:
  PlayerKeys() = delete;

  // Adds the buttons the frame's player keys stand for (held and gone down) and takes P, A and D
  // out; every other key and the pointer pass unchanged. Translating twice changes nothing more.
  static void Translate(engine::InputFrame& frame);
};
