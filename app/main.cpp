// rallybeat: the game executable.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/EngineDemo.h"

int main(int argc, char** argv) {
  CLI::App cli{"Rally Beat: a table-tennis rally played to a song.\nFor now it runs a headless demo of the engine."};
  app::EngineDemoOptions demo;
  cli.add_option("--seconds", demo.seconds, "seconds of real time the demo runs")->check(CLI::PositiveNumber);
  cli.add_option("--frame-delta", demo.frameDelta, "seconds per frame of the manual clock")
      ->check(CLI::Range(0.001, 0.1));
  CLI11_PARSE(cli, argc, argv);
  return app::RunEngineDemo(demo, std::cout);
}
