// rallybeat-import: imports the player's own music as a song (see --help).
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "tools/import/ImportCommand.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tools::ImportCommand::Run(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
