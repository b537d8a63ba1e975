// The game's assets for a benchmark, found as the game finds them: beside or above the
// benchmark executable, else in the source tree it was built from, so a build directory
// anywhere works.
#pragma once

#include <filesystem>

#include "engine/platform/AssetDirectory.h"

inline std::filesystem::path BenchAssets() {
  const std::filesystem::path source = std::filesystem::path(RB_SOURCE_DIR) / "assets";
  return AssetDirectory::Find({}, source).value_or(source);
}
