// rallybeat-icon: draws the game's icon (app/GameIcon) at the sizes desktop themes use, into
// OUT/<size>x<size>/apps/<name>.png, the hicolor theme's layout.
#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "app/GameIcon.h"
#include "cli/CommandLine.h"
#include "engine/platform/OutputFile.h"
#include "engine/platform/sdl/ImageFile.h"

namespace {

// The surface Draw returns belongs to this function, so both exits after the null check free it.
bool WriteIcon(int size, const std::filesystem::path& file, std::string* error) {
  SDL_Surface* surface = app::GameIcon::Draw(size);
  if (!surface) {
    *error = SDL_GetError();
    return false;
  }
  // The error_code overload reports a failure instead of throwing, and a folder that already
  // exists leaves `ec` clear.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    *error = "cannot make the folder " + file.parent_path().string() + ": " + engine::OutputFile::Reason(ec.value());
    SDL_FreeSurface(surface);
    return false;
  }
  // The result is kept in a local so that the surface can be freed before returning, whether or
  // not the save worked.
  const bool saved = engine::ImageFile::Save(surface, file.string(), error);
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  app::CommandLine::SetProgram("rallybeat-icon");
  CLI::App cli{"Draws Rally Beat's icon at the usual sizes into a hicolor icon tree."};
  app::CommandLine::Prepare(cli);
  std::string out, name;
  cli.add_option("--out", out, "the folder that receives <size>x<size>/apps/NAME.png")->type_name("DIR")->required();
  cli.add_option("--name", name, "the icon's name (the desktop entry's Icon=)")->type_name("NAME")->required();
  // The test is on the optional, not on the code inside it, so a contained 0 also ends the program
  // here.
  if (const auto exitCode = app::CommandLine::Parse(cli, argc, argv)) return *exitCode;
  for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    std::string error;
    // Size 48 with the name "demo" goes to OUT/48x48/apps/demo.png. The first failure ends the
    // program; icons already written at smaller sizes stay.
    if (!WriteIcon(size, std::filesystem::path(out) / folder / "apps" / (name + ".png"), &error))
      return app::CommandLine::Fail(error);
  }
  return 0;
}
