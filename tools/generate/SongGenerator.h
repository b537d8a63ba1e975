// Makes one demo song on disk: composes the recipe, renders it, and writes <name>.ogg and the
// ground truth (truth.json) into a folder.
#pragma once

#include <filesystem>
#include <string>

#include "tools/generate/SongRecipe.h"

namespace tools {

class SongGenerator {
 public:
  // Vorbis quality of the bundled songs: small files that still keep the hats crisp.
  static constexpr double kDefaultQuality = 0.3;

  struct Result {
    std::filesystem::path audio;
    std::filesystem::path truth;
    double seconds = 0.0;
  };

  // False with `error` filled when a file cannot be written.
  static bool Generate(const SongRecipe& recipe, const std::filesystem::path& folder, double quality, Result* result,
                       std::string* error);
};

}  // namespace tools
