// rallybeat-generate: composes and renders the demo songs, each with the exact times of its
// notes (truth.json), into OUT/<name>/.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/generate/DemoSongs.h"
#include "tools/generate/EffectSounds.h"
#include "tools/generate/SongGenerator.h"

namespace {

constexpr const char* kProgram = "rallybeat-generate";

// A command line that cannot be run as written: exit code 2.
int UsageError(const std::string& message) {
  std::cerr << kProgram << ": error: " << message << " (see " << kProgram << " --help)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Composes and renders Rally Beat's demo songs with the exact times of their notes."};
  cli.name(kProgram);
  std::vector<std::string> names;
  std::string out = ".";
  double quality = tools::SongGenerator::kDefaultQuality;
  bool list = false;
  std::string effects;
  cli.add_option("--song", names, "songs to make, by the names --list shows (default: all)")->type_name("NAME");
  cli.add_option("--out", out, "folder that receives one folder per song (default: the current folder)")
      ->type_name("FOLDER");
  cli.add_option("--quality", quality, "Vorbis quality, 0 (smallest) to 1 (best)")->check(CLI::Range(0.0, 1.0));
  cli.add_flag("--list", list, "list the songs and stop");
  cli.add_option("--effects", effects, "write the rally's sound effects (stroke.wav, bounce.wav) into this folder and stop");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::Success& done) {
    return cli.exit(done);  // --help
  } catch (const CLI::ParseError& bad) {
    return UsageError(bad.what());
  }

  if (!effects.empty()) {
    std::string error;
    if (!tools::EffectSounds::Write(effects, &error)) {
      std::cerr << kProgram << ": error: " << error << "\n";
      return 1;
    }
    std::cout << effects << "/" << tools::EffectSounds::kStrokeFile << "  " << effects << "/"
              << tools::EffectSounds::kBounceFile << "\n";
    return 0;
  }

  if (list) {
    for (const auto& song : tools::DemoSongs::All())
      std::cout << song.name << "  \"" << song.title << "\"  " << song.bpm << " BPM\n";
    return 0;
  }
  std::vector<const tools::SongRecipe*> songs;
  if (names.empty()) {
    for (const auto& song : tools::DemoSongs::All()) songs.push_back(&song);
  }
  for (const auto& name : names) {
    const tools::SongRecipe* song = tools::DemoSongs::Find(name);
    if (!song) return UsageError("no demo song is called \"" + name + "\"; --list shows them");
    songs.push_back(song);
  }
  for (const tools::SongRecipe* song : songs) {
    tools::SongGenerator::Result made;
    std::string error;
    if (!tools::SongGenerator::Generate(*song, std::filesystem::path(out) / song->name, quality, &made, &error)) {
      std::cerr << kProgram << ": error: " << error << "\n";
      return 1;
    }
    std::cout << made.audio.string() << "  " << made.seconds << " s, " << std::filesystem::file_size(made.audio) / 1024
              << " KiB\n";
  }
  return 0;
}
