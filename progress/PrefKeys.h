// A holder of a preference key name that carries no value; no key is read from it.
#pragma once

#include <string>

struct PrefKeys {
  static inline std::string savedSongs;
};
