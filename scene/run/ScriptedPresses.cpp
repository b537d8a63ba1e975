/*
 * Parses scripted key presses and plays them into the input frames. Apply replaces the frame's
 * keys with at most one scripted key and moves through the list by next_, so a press waits for
 * those before it even when its own moment has passed.
 */
#include "scene/run/ScriptedPresses.h"

#include <cmath>
#include <cstdlib>

#include "engine/input/KeyNames.h"
#include "scene/ScreenNames.h"
#include "scene/run/ScreenWatcher.h"

namespace {

// The whole text must be a finite number of zero or more: "1.5" passes, while "1.5s", "-1" and
// "inf" do not.
bool ReadSeconds(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out) && out >= 0.0;
}

}  // namespace

std::optional<ScriptedPresses::Press> ScriptedPresses::Parse(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Press> {
    if (error) *error = "--press " + text + ": " + why;
    return std::nullopt;
  };
  const std::size_t at = text.find('@');
  if (at == std::string::npos) return fail("expected KEY@SECONDS or KEY@screen:NAME+SECONDS");
  Press press;
  const auto key = engine::KeyNames::FromName(text.substr(0, at));
  if (!key) return fail("no key is called '" + text.substr(0, at) + "'");
  press.key = *key;
  const std::string when = text.substr(at + 1);
  const std::string screenPrefix = "screen:";
  if (when.rfind(screenPrefix, 0) == 0) {
    // The part from '+' on is optional. "screen:songList+1.5" waits 1.5 seconds, and
    // "screen:songList" leaves the seconds at 0, due as soon as the screen has shown.
    const std::size_t plus = when.find('+');
    press.screen =
        when.substr(screenPrefix.size(), plus == std::string::npos ? std::string::npos : plus - screenPrefix.size());
    if (!ScreenNames::IsScreen(press.screen)) return fail("no screen is called '" + press.screen + "'");
    if (plus != std::string::npos && !ReadSeconds(when.substr(plus + 1), press.seconds))
      return fail("the seconds after the screen are not a number of seconds");
    return press;
  }
  if (!ReadSeconds(when, press.seconds)) return fail("the song time is not a number of seconds");
  return press;
}

bool ScriptedPresses::Due(const Press& press, double songSeconds, double runSeconds,
                          const ScreenWatcher& screens) const {
  // The test against zero keeps a press at 0 seconds from passing on a slightly negative time,
  // which the rounding slack would let through.
  if (press.screen.empty()) return songSeconds >= 0.0 && songSeconds >= press.seconds - 1e-9;
  const auto shownAt = screens.FirstShownAt(press.screen);
  return shownAt && runSeconds - *shownAt >= press.seconds - 1e-9;
}

void ScriptedPresses::Apply(engine::InputFrame& frame, double songSeconds, double runSeconds,
                            const ScreenWatcher& screens) {
  frame.keysHeld.Clear();
  frame.keysDown.Clear();
  // Two presses both due at once therefore go down two frames apart, so the game sees two separate
  // presses even of the same key.
  if (held_ != engine::Key::None) {
    held_ = engine::Key::None;
    return;  // a frame with the key up between two presses
  }
  if (next_ >= presses_.size() || !Due(presses_[next_], songSeconds, runSeconds, screens)) return;
  held_ = presses_[next_++].key;
  frame.keysHeld.Set(held_);
  frame.keysDown.Set(held_);
}
