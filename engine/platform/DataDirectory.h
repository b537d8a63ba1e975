// Where the player's own data (preferences, scores, calibration, imported songs) lives on this
// machine.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataDirectory {
 public:
  // overrideDir when it is not empty (a command-line choice), else $XDG_DATA_HOME/rallybeat,
  // else $HOME/.local/share/rallybeat. The folder is created; if that fails the path is still
  // returned, and whatever uses it reports its own failure.
  // The player's data never mixes with the game's own files: when that folder is `keepApartFrom`
  // (the assets folder), lies inside it or holds it, the data goes to its subfolder kSubfolder,
  // and the warning that says so is given when that subfolder is first made.
  static std::filesystem::path Resolve(const std::string& overrideDir, const std::filesystem::path& keepApartFrom = {});
  // The same folder, without making it (for saying where it is).
  static std::filesystem::path Locate(const std::string& overrideDir, const std::filesystem::path& keepApartFrom = {});

  static constexpr const char* kSubfolder = "player-data";

  // Whether one of the two folders is the other or lies inside it.
  static bool Overlap(const std::filesystem::path& a, const std::filesystem::path& b);
};

}  // namespace engine
