// Where the player's own data (preferences, scores, calibration) lives on this machine.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataDirectory {
 public:
  // overrideDir when it is not empty (a command-line choice), else $XDG_DATA_HOME/rallybeat,
  // else $HOME/.local/share/rallybeat. The folder is created; if that fails, a "DATA:" warning
  // says so and the path is still returned (writes there then fail with their own warnings).
  static std::filesystem::path Resolve(const std::string& overrideDir);
};

}  // namespace engine
