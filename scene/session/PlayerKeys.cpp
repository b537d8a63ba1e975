/*
 * Rewrites one input frame in place from a table that pairs keyboard keys with controller buttons.
 */
#include "scene/session/PlayerKeys.h"

#include <array>
#include <utility>

namespace {

using engine::Key;

constexpr std::array<std::pair<Key, Key>, 10> kButtonOfKey = {{
    {Key::Left, Key::PadLeft},
    {Key::A, Key::PadLeft},
    {Key::Right, Key::PadRight},
    {Key::D, Key::PadRight},
    {Key::Up, Key::PadUp},
    {Key::Down, Key::PadDown},
    {Key::Enter, Key::PadA},
    {Key::Escape, Key::PadB},
    {Key::P, Key::PadStart},
    {Key::Space, Key::PadStart},
}};
// The letters that were developer shortcuts and are the player's now.
constexpr std::array<Key, 3> kTakenLetters = {Key::P, Key::A, Key::D};

// Only ever sets a button, so two keys for one button combine, and a button already held stays
// held while the key is up.
void AddButton(engine::InputFrame& frame, Key key, Key button) {
  if (frame.keysHeld.Has(key)) frame.keysHeld.Set(button);
  if (frame.keysDown.Has(key)) frame.keysDown.Set(button);
}

}  // namespace

void PlayerKeys::Translate(engine::InputFrame& frame) {
  for (const auto& [key, button] : kButtonOfKey) AddButton(frame, key, button);
  // Runs after the table: clearing A, D and P first would lose their PadLeft, PadRight and
  // PadStart.
  for (const Key key : kTakenLetters) {
    frame.keysHeld.Set(key, false);
    frame.keysDown.Set(key, false);
  }
}
