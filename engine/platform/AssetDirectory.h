// Finds the game's assets folder: the one given on the command line, else the installed one
// (<prefix>/share/games/rallybeat beside <prefix>/bin/rallybeat or <prefix>/games/rallybeat), else the nearest assets/
// holding settings.json beside the running executable or in a folder above it (a build tree inside the repository),
// else a fallback (the source tree the executable was built from).
#pragma once

#include <filesystem>
#include <optional>

class AssetDirectory {
 public:
  AssetDirectory() = delete;

  // `chosen` when it is not empty (it must hold settings.json); nothing when no folder fits.
  static std::optional<std::filesystem::path> Find(const std::filesystem::path& chosen,
                                                   const std::filesystem::path& fallback = {});
  // Whether `folder` looks like the game's assets.
  static bool Holds(const std::filesystem::path& folder);
};
