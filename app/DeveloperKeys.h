// The developer shortcuts (single letter keys that fail the player, force shots, draw splashes
// and so on) reach the game only in developer mode; for a player they are stray keys and are
// taken out of the input before the game sees it, so a key pressed by accident cannot end a
// run. P, A and D are not among them: they are the player's pause and steering keys (see
// PlayerKeys), even in developer mode. Pure input arithmetic; any thread.
#pragma once

#include <array>

#include "engine/input/InputFrame.h"
#include "engine/input/Key.h"

namespace app {

class DeveloperKeys {
 public:
  DeveloperKeys() = delete;

  static constexpr std::array<engine::Key, 9> kShortcuts = {engine::Key::H, engine::Key::S, engine::Key::L,
                                                            engine::Key::Q, engine::Key::B, engine::Key::T,
                                                            engine::Key::R, engine::Key::E, engine::Key::G};

  static bool IsShortcut(engine::Key key);
  // Without developer mode, removes the shortcut keys (held and pressed) from `frame`; every
  // other key and the pointer pass unchanged.
  static void Filter(engine::InputFrame& frame, bool developerMode);
};

}  // namespace app
