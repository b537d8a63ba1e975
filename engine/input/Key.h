// Keyboard keys the game reads, and a game controller's buttons as keys of their own (its
// D-pad; the left stick pushed past half way reads as the D-pad too). Letters and digits use
// their ASCII codes.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

namespace engine {

// The keys are laid out in rows, as on a keyboard.
// clang-format off
enum class Key : std::uint8_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Enter = 13,
  Escape = 27,
  Space = 32,
  Digit0 = '0', Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  A = 'A', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Left = 128,
  Right,
  Up,
  Down,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  // A game controller, in the layout of SDL's controller mapping (A at the bottom of the four).
  PadA = 160,
  PadB,
  PadX,
  PadY,
  PadBack,
  PadStart,
  PadUp,
  PadDown,
  PadLeft,
  PadRight,
};
// clang-format on

// A set of keys (held, or pressed this frame).
class KeySet {
 public:
  void Set(Key key, bool on = true) { bits_.set(static_cast<std::size_t>(key), on); }
  bool Has(Key key) const { return bits_.test(static_cast<std::size_t>(key)); }
  bool Empty() const { return bits_.none(); }
  void Clear() { bits_.reset(); }
  std::vector<Key> Keys() const;
  bool operator==(const KeySet&) const = default;

 private:
  std::bitset<256> bits_;
};

inline std::vector<Key> KeySet::Keys() const {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < bits_.size(); ++i)
    if (bits_.test(i)) keys.push_back(static_cast<Key>(i));
  return keys;
}

}  // namespace engine
