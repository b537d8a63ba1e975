// Key presses a run sends to the game at set moments, as `KEY@SECONDS` (once the song has
// reached SECONDS of song time) or `KEY@screen:NAME+S` (S seconds of run time after the screen
// NAME first showed; see ScreenWatcher). KEY is a key's name (see engine::KeyNames). Each press
// goes down on one frame and comes up on the next; presses go in the order given, one a frame,
// each once its moment has come. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputFrame.h"
#include "engine/input/Key.h"

class ScreenWatcher;

class ScriptedPresses {
 public:
  struct Press {
    engine::Key key = engine::Key::None;
    double seconds = 0.0;
    std::string screen;  // empty: song time
  };

  // Nothing, with the reason in `error`, for text that is not a press.
  static std::optional<Press> Parse(const std::string& text, std::string* error);

  void Add(const Press& press) { presses_.push_back(press); }
  bool Empty() const { return presses_.empty(); }
  // Presses not yet sent (the one held down this frame included).
  bool Pending() const { return next_ < presses_.size() || held_ != engine::Key::None; }

  // Makes this frame's keys the script's: the key held last frame comes up, and the next press
  // whose moment has come goes down (every other key of `frame` is let go). `songSeconds` is the song's position
  // (negative while no song plays), `runSeconds` the run's time.
  void Apply(engine::InputFrame& frame, double songSeconds, double runSeconds, const ScreenWatcher& screens);

 private:
  bool Due(const Press& press, double songSeconds, double runSeconds, const ScreenWatcher& screens) const;

  std::vector<Press> presses_;
  std::size_t next_ = 0;
  engine::Key held_ = engine::Key::None;
};
