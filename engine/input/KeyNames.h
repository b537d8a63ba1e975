// The names keys go by on a command line and in logs ("Escape", "Left", "P", "F12", "PadA"),
// in any case. Pure arithmetic; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Key.h"

namespace engine {

class KeyNames {
 public:
  KeyNames() = delete;

  // Nothing for a name no key has.
  static std::optional<Key> FromName(std::string_view name);
  // "" for Key::None and codes no key has.
  static std::string Name(Key key);
};

}  // namespace engine
