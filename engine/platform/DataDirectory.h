// Where the player's own data (preferences, scores, calibration) lives on this machine.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataDirectory {
 public:
  // overrideDir when it is not empty (a command-line choice), else $XDG_DATA_HOME/rallybeat,
  // else $HOME/.local/share/rallybeat. The folder is created; if that fails the path is still
  // returned, and whatever uses it reports its own failure.
  static std::filesystem::path Resolve(const std::string& overrideDir);
  // The same folder, without making it (for saying where it is).
  static std::filesystem::path Locate(const std::string& overrideDir);
};

}  // namespace engine
