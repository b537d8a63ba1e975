// rallybeat: the game executable. For now it plays headless: a match on the manual clock and the
// virtual audio output, as fast as the CPU allows, with the autoplayer or from an input
// recording. Without options it plays a short demo song that it writes itself.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/RunSummary.h"
#include "engine/platform/Log.h"
#include "music/GameConfig.h"
#include "scene/AssetDirectory.h"
#include "scene/ClickSongWriter.h"
#include "scene/HeadlessMatch.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& why) {
  std::cerr << "rallybeat: " << why << "\n";
  return 1;
}

// The game's log goes to a file when asked; the console shows warnings only, unless verbose.
void SetUpLog(const std::string& logFile, bool verbose) {
  if (!logFile.empty()) engine::Log::SetFile(logFile);
  if (verbose) return;
  engine::Log::SetConsole(false);
  engine::Log::AddSink([](engine::LogLevel level, std::string_view line) {
    if (level != engine::LogLevel::Info) std::cerr << line << "\n";
  });
}

int RunHeadless(HeadlessOptions options, const std::string& reportFile) {
  HeadlessMatch match(options);
  std::string error;
  if (!match.Load(&error)) return Fail(error);
  match.Play();
  if (!match.SaveRecording(&error)) return Fail(error);
  if (!reportFile.empty() && !match.report().Write(reportFile, &error)) return Fail(error);
  app::RunSummary::Print(match.report(), options.frameSeconds, reportFile, std::cout);
  return 0;
}

// The first configured song, else a click track written to a temporary folder; the demo keeps
// its records there too, away from the player's own.
int RunDemo(const fs::path& assets) {
  const fs::path folder = fs::temp_directory_path() / ("rallybeat-demo-" + std::to_string(::getuid()));
  HeadlessOptions options;
  options.assetsDir = assets;
  options.autoplay = true;
  options.dataDir = folder / "data";
  std::string error;
  auto config = GameConfig::Load(assets / "config.json", "", &error);
  if (config && !config->songsList.empty()) {
    options.song = config->songsList.front()->title;
  } else {
    ClickSongWriter::Song song;
    song.title = "Demo Clicks";
    song.onsets = ClickSongWriter::VariedOnsets(2.0f, 40.0f, 7);
    const fs::path songFolder = folder / "demo-clicks";
    if (!ClickSongWriter::Write(songFolder, song, &error)) return Fail(error);
    options.song = songFolder.string();
  }
  std::cout << "No options given: the autoplayer plays " << options.song
            << " headless (rallybeat --help lists the options).\n";
  return RunHeadless(options, (folder / "report.json").string());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{
      "Rally Beat: a table-tennis rally played to a song.\n"
      "Without options it plays a short demo song headless with the autoplayer."};
  HeadlessOptions options;
  bool headless = false;
  std::string assets, song, settings, dataDir, replay, record, report, logFile;
  bool verbose = false;
  cli.add_flag("--headless", headless, "play without a window, on the manual clock, as fast as the CPU allows");
  cli.add_option("--song", song, "a song title from the game configuration, or the folder of a song")
      ->type_name("TITLE|DIR");
  cli.add_option("--settings", settings, "a settings file to use instead of assets/settings.json")->type_name("FILE");
  cli.add_option("--data-dir", dataDir, "the folder of the preference store (default: the player's data directory)")
      ->type_name("DIR");
  cli.add_option("--seed", options.seed, "the seed of every random draw of the run")->type_name("N");
  auto* autoplay = cli.add_flag("--autoplay", options.autoplay, "let the built-in autoplayer drag the paddle");
  cli.add_option("--miss-rate", options.missRate, "the fraction of balls the autoplayer lets go by (0 to 1)")
      ->check(CLI::Range(0.0, 1.0))
      ->needs(autoplay);
  auto* replayOption =
      cli.add_option("--replay", replay, "play the input recorded in FILE, with its seed and continue choice")
          ->type_name("FILE")
          ->excludes(autoplay);
  cli.add_option("--record", record, "write the run's input recording to FILE")->type_name("FILE");
  cli.add_flag("--continue", options.continueOnFailure, "answer a first failure by continuing at once");
  cli.add_option("--report", report, "write the run's report to FILE (JSON)")->type_name("FILE");
  cli.add_option("--assets", assets, "the game's assets folder (default: found beside the executable)")
      ->type_name("DIR");
  cli.add_option("--frame-delta", options.frameSeconds, "seconds per frame of the manual clock")
      ->check(CLI::Range(0.001, 0.1));
  cli.add_option("--log", logFile, "also write the game's log to FILE")->type_name("FILE");
  cli.add_flag("--verbose", verbose, "show the game's whole log on the console");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::Success& done) {
    return cli.exit(done);  // --help
  } catch (const CLI::ParseError& bad) {
    return Fail(bad.what());
  }
  SetUpLog(logFile, verbose);

  const auto assetsDir = AssetDirectory::Find(assets, fs::path(RB_SOURCE_DIR) / "assets");
  if (!assetsDir)
    return Fail(assets.empty() ? "cannot find the game's assets folder; give it with --assets"
                               : assets + " is not an assets folder (no settings.json)");
  if (argc == 1) return RunDemo(*assetsDir);
  if (!headless) return Fail("only headless play exists so far: add --headless");
  if (!options.autoplay && replayOption->count() == 0) return Fail("--headless needs --autoplay or --replay FILE");
  if (song.empty() && replay.empty()) return Fail("--headless needs --song");

  options.assetsDir = *assetsDir;
  options.song = song;
  options.settingsFile = settings;
  options.dataDir = dataDir;
  options.replayFile = replay;
  options.recordFile = record;
  return RunHeadless(options, report);
}
