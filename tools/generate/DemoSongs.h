// The demo songs that ship with the game, as recipes for the song generator.
#pragma once

#include <string_view>
#include <vector>

#include "tools/generate/SongRecipe.h"

namespace tools {

class DemoSongs {
 public:
  static const std::vector<SongRecipe>& All();
  // The recipe of that name, or nullptr.
  static const SongRecipe* Find(std::string_view name);
};

}  // namespace tools
