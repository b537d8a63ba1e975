// rallybeat: the game executable.
#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
  CLI::App app{"Rally Beat: a table-tennis rally played to a song"};
  CLI11_PARSE(app, argc, argv);
  std::cout << "Rally Beat\n";
  return 0;
}
