// rallybeat-generate: composes and renders the demo songs, each with the exact times of its
// notes (truth.json), into OUT/<name>/.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "tools/generate/DemoSongs.h"
#include "tools/generate/EffectSounds.h"
#include "tools/generate/SongGenerator.h"

using app::CommandLine;

// Runs in one of three modes, tested in this order: write the effects, list the songs, or render
// songs. With both --effects and --list given, only the effects are written.
int main(int argc, char** argv) {
  CommandLine::SetProgram("rallybeat-generate");
  CLI::App cli{"Composes and renders Rally Beat's demo songs with the exact times of their notes."};
  CommandLine::Prepare(cli);
  std::vector<std::string> names;
  std::string out = ".";
  double quality = tools::SongGenerator::kDefaultQuality;
  bool list = false;
  std::string effects;
  // The options are bound to these variables by reference, so they hold their defaults until Parse
  // has run.
  cli.add_option("--song", names, "songs to make, by the names --list shows (default: all)")->type_name("NAME");
  cli.add_option("--out", out, "folder that receives one folder per song (default: the current folder)")
      ->type_name("FOLDER");
  cli.add_option("--quality", quality, "Vorbis quality, 0 (smallest) to 1 (best)")
      ->type_name("Q")
      ->check(CLI::Range(0.0, 1.0).description(""));
  cli.add_flag("--list", list, "list the songs and stop");
  cli.add_option("--effects", effects,
                 "write the rally's sound effects (stroke.wav, bounce.wav) into this folder and stop")
      ->type_name("FOLDER");
  // A value here is an exit code and ends the program before any work is done.
  if (const auto exit = CommandLine::Parse(cli, argc, argv)) return *exit;

  if (!effects.empty()) {
    std::string error;
    if (!tools::EffectSounds::Write(effects, &error)) return CommandLine::Fail(error);
    std::cout << effects << "/" << tools::EffectSounds::kStrokeFile << "  " << effects << "/"
              << tools::EffectSounds::kBounceFile << "\n";
    return 0;
  }

  if (list) {
    for (const auto& song : tools::DemoSongs::All())
      std::cout << song.name << "  \"" << song.title << "\"  " << song.bpm << " BPM\n";
    return 0;
  }
  // Holds pointers, not copies, so the recipes must outlive the rendering loop below.
  std::vector<const tools::SongRecipe*> songs;
  if (names.empty()) {
    for (const auto& song : tools::DemoSongs::All()) songs.push_back(&song);
  }
  // Every name is looked up before anything is rendered, so one unknown name stops the run with no
  // song made. A name given twice is rendered twice, into the same folder.
  for (const auto& name : names) {
    const tools::SongRecipe* song = tools::DemoSongs::Find(name);
    if (!song) return CommandLine::UsageError("no demo song is called \"" + name + "\"; --list shows them");
    songs.push_back(song);
  }
  for (const tools::SongRecipe* song : songs) {
    tools::SongGenerator::Result made;
    std::string error;
    // The first failure ends the run; songs finished before it stay in the output folder.
    if (!tools::SongGenerator::Generate(*song, std::filesystem::path(out) / song->name, quality, &made, &error))
      return CommandLine::Fail(error);
    // The size is divided in whole numbers, so it is rounded down: 2047 bytes print as 1 KiB.
    std::cout << made.audio.string() << "  " << made.seconds << " s, " << std::filesystem::file_size(made.audio) / 1024
              << " KiB\n";
  }
  return 0;
}
