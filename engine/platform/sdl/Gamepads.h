// Game controllers, through SDL's game-controller API and its mapping database (SDL's own, plus
// the mappings of a file such as gamecontrollerdb.txt when one is given, plus
// SDL_GAMECONTROLLERCONFIG): every controller plugged in is opened as it comes and closed as it
// goes, at any time. Its buttons become the engine's Pad keys (A, B, X, Y, Back, Start and the
// D-pad); its left stick pushed past half way holds the D-pad's direction, and lets go once back
// under a third of the way (so a stick held near the threshold does not flutter). A direction
// held by both the D-pad and the stick goes up only when both let go. Main thread only.
#pragma once

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "engine/input/InputCollector.h"
#include "engine/input/Key.h"

namespace engine {

class Gamepads {
 public:
  // Starts SDL's controller support and reads `mappingsFile` when it names a file.
  explicit Gamepads(const std::string& mappingsFile = "");
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  bool started() const { return started_; }
  // The controllers open now.
  int count() const { return static_cast<int>(open_.size()); }
  // Takes a controller event into `input`; false for events of other kinds.
  bool HandleEvent(const SDL_Event& event, InputCollector& input);
  // Forgets what is held (the window lost focus and let go of every key).
  void ReleaseAll();

  // The Pad key of an SDL controller button; Key::None for buttons the game does not read.
  static Key KeyOfButton(int button);

 private:
  enum Source { kDpad = 1, kStick = 2 };
  struct Direction {
    Key key;
    int heldBy = 0;  // Source bits
  };
  void Open(int deviceIndex);
  void Close(SDL_JoystickID id, InputCollector& input);
  void Hold(Direction& direction, Source source, bool held, InputCollector& input);
  void StickMoved(int axis, int value, InputCollector& input);
  Direction* DirectionOf(Key key);

  bool started_ = false;
  std::vector<SDL_GameController*> open_;
  std::array<Direction, 4> directions_{{{Key::PadLeft}, {Key::PadRight}, {Key::PadUp}, {Key::PadDown}}};
};

}  // namespace engine
