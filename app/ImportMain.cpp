// rallybeat-import: imports the player's own music as a song (see --help).
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/platform/AssetDirectory.h"
#include "tools/import/ImportCommand.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The game's assets as the game itself finds them, for the titles of its bundled songs.
  const auto assets = AssetDirectory::Find({}, std::filesystem::path(RB_SOURCE_ASSETS));
  // A bar redrawn in place needs a terminal that can move back over its line.
  const char* term = std::getenv("TERM");
  const bool bar = ::isatty(STDERR_FILENO) == 1 && !(term && std::string(term) == "dumb");
  return tools::ImportCommand::Run(args, std::cout, std::cerr, bar, assets.value_or(""));
}
