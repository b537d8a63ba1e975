// rallybeat: the game executable. With a display it opens the game's window and plays a song
// with the mouse (or a finger) on the play area, with real sound; --headless plays a match on
// the manual clock and the virtual audio output, as fast as the CPU allows, with the
// autoplayer or from an input recording, and can write a screenshot of one moment. Without
// options it opens the window with the first unlocked song, or, with no display, plays a
// headless demo and writes a screenshot and a report.
#include <CLI/CLI.hpp>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/RunSummary.h"
#include "app/WindowGame.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/sdl/SdlAudioDevice.h"
#include "engine/platform/Log.h"
#include "engine/platform/sdl/Window.h"
#include "scene/AssetDirectory.h"
#include "scene/ClickSongWriter.h"
#include "scene/HeadlessMatch.h"
#include "scene/visuals/MatchScreenshot.h"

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

// A chosen SDL video driver (dummy, offscreen) counts as a display: it was asked for.
bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER"); }

// What the player hears now; 0 while the song has not started.
double SongPosition(const HeadlessMatch& match) {
  const auto* player = match.songPlayer();
  return player ? player->Position() : 0.0;
}

struct Screenshot {
  std::string file;
  double at = 0.0;
};

// Plays frames until the song has reached `at` seconds (or, with nothing to press through
// the overlay, until that much game time has gone by), then draws that frame.
bool TakeScreenshot(HeadlessMatch& match, const HeadlessOptions& options, const Screenshot& shot, std::string* error) {
  const bool driven = options.autoplay || !options.replayFile.empty();
  double elapsed = 0.0;
  while (SongPosition(match) < shot.at && (driven || elapsed < shot.at) && match.Step()) elapsed += options.frameSeconds;
  if (!MatchScreenshot::Save(match.scene(), shot.file, error)) return false;
  std::cout << "wrote " << shot.file << " (" << MatchScreenshot::kWidth << "x" << MatchScreenshot::kHeight
            << ") at song time " << SongPosition(match) << " s\n";
  return true;
}

// Plays a loaded match; `playOn`: after a screenshot the run goes on to its end.
int PlayLoaded(HeadlessMatch& match, const HeadlessOptions& options, const std::string& reportFile,
               const Screenshot& shot, bool playOn) {
  std::string error;
  if (!shot.file.empty() && !TakeScreenshot(match, options, shot, &error)) return Fail(error);
  if (shot.file.empty() || playOn) match.Play();
  if (!match.SaveRecording(&error)) return Fail(error);
  if (!reportFile.empty() && !match.report().Write(reportFile, &error)) return Fail(error);
  app::RunSummary::Print(match.report(), options.frameSeconds, reportFile, std::cout);
  return 0;
}

int RunHeadless(const HeadlessOptions& options, const std::string& reportFile, const Screenshot& shot) {
  HeadlessMatch match(options);
  std::string error;
  if (!match.Load(&error)) return Fail(error);
  return PlayLoaded(match, options, reportFile, shot, false);
}

// The first unlocked song (or the one asked for), else a click track written to a temporary
// folder, with the autoplayer; the demo keeps its records, screenshot and report there too,
// away from the player's own.
int RunDemo(const fs::path& assets, std::string song) {
  const fs::path folder = fs::temp_directory_path() / ("rallybeat-demo-" + std::to_string(::getuid()));
  HeadlessOptions options;
  options.assetsDir = assets;
  options.autoplay = true;
  options.dataDir = folder / "data";
  options.song = song;
  std::string error;
  auto match = std::make_unique<HeadlessMatch>(options);
  if (!match->Load(&error)) {
    if (!song.empty()) return Fail(error);
    // No unlocked song to show: a click track of the demo's own.
    match.reset();  // one match at a time
    ClickSongWriter::Song clicks;
    clicks.title = "Demo Clicks";
    clicks.onsets = ClickSongWriter::VariedOnsets(2.0f, 40.0f, 7);
    const fs::path songFolder = folder / "demo-clicks";
    if (!ClickSongWriter::Write(songFolder, clicks, &error)) return Fail(error);
    options.song = songFolder.string();
    match = std::make_unique<HeadlessMatch>(options);
    if (!match->Load(&error)) return Fail(error);
  }
  std::cout << "No display: a headless demo of '" << match->song()->title
            << "' with the autoplayer (rallybeat --help lists the options).\n";
  const Screenshot shot{(folder / "screenshot.png").string(), 20.0};
  const std::string report = (folder / "report.json").string();
  const int code = PlayLoaded(*match, options, report, shot, true);
  if (code == 0) std::cout << "screenshot: " << shot.file << "\nreport: " << report << "\n";
  return code;
}

// Returns -1 when no window can be opened, so the caller can fall back to the headless demo.
int RunWindow(HeadlessOptions options, app::WindowGameOptions game, bool vsync, bool measure,
              const std::string& reportFile) {
  engine::WindowOptions windowOptions;
  windowOptions.vsync = vsync;
  engine::Window window(windowOptions);
  if (!window.isOpen()) return -1;
  if (measure) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(window.sdlRenderer(), &info);
    std::cout << "video driver " << SDL_GetCurrentVideoDriver() << ", renderer " << info.name
              << ((info.flags & SDL_RENDERER_ACCELERATED) ? " (accelerated)" : " (software)")
              << (window.vsync() ? ", vsync" : ", paced by the game") << "\n";
  }
  options.audioDevice = &engine::SdlAudioDevice::Open;
  options.autoplay = false;  // the window game drags the paddle itself, at the real frame rate
  HeadlessMatch match(options);
  std::string error;
  if (!match.Load(&error)) return Fail(error);
  {
    app::WindowGame play(match, window, game);
    play.Run();
    if (measure) {
      const char* audio = SDL_GetCurrentAudioDriver();
      std::cout << "audio driver " << (audio ? audio : "none") << "\n";
      app::WindowGame::PrintMeasurements(play.samples(), std::cout);
    }
  }
  if (!reportFile.empty() && !match.report().Write(reportFile, &error)) return Fail(error);
  app::RunSummary::Print(match.report(), 1.0 / 60.0, reportFile, std::cout, "window");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Rally Beat: a table-tennis rally played to a song.\n"
               "Without options it opens the window with the first unlocked song; with no display it\n"
               "plays a headless demo with the autoplayer and writes a screenshot and a report."};
  HeadlessOptions options;
  app::WindowGameOptions game;
  bool headless = false, noVsync = false, measure = false;
  Screenshot shot;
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
      cli.add_option("--replay", replay, "play the input recorded in FILE, with its seed and continue choice (headless)")
          ->type_name("FILE")
          ->excludes(autoplay);
  cli.add_option("--record", record, "write the run's input recording to FILE (headless)")->type_name("FILE");
  cli.add_flag("--continue", options.continueOnFailure, "answer a first failure by continuing at once");
  cli.add_option("--report", report, "write the run's report to FILE (JSON)")->type_name("FILE");
  auto* screenshot =
      cli.add_option("--screenshot", shot.file, "write the frame at --at seconds to FILE (PNG; headless: 540x960 offscreen)")
          ->type_name("FILE.png");
  cli.add_option("--at", shot.at, "the song time of the screenshot, in seconds")
      ->type_name("SECONDS")
      ->check(CLI::Range(0.0, 3600.0))
      ->needs(screenshot);
  cli.add_option("--assets", assets, "the game's assets folder (default: found beside the executable)")
      ->type_name("DIR");
  cli.add_option("--audio-out", options.audioOut, "headless: write the mix the run played to FILE (WAV, at the output rate)")
      ->type_name("FILE.wav");
  cli.add_option("--frame-delta", options.frameSeconds, "headless: seconds per frame of the manual clock")
      ->check(CLI::Range(0.001, 0.1));
  cli.add_flag("--dev", game.developerMode, "window: the developer shortcut keys (H S P L Q B T D A R E G) reach the game");
  cli.add_flag("--quit-at-end", game.quitAtEnd, "window: close a few seconds after the match has stopped");
  cli.add_option("--frames", game.maxFrames, "window: close after N frames")->type_name("N");
  cli.add_flag("--no-vsync", noVsync, "window: do not wait for the display's refresh (frames are paced at 60/s)");
  cli.add_flag("--measure", measure, "window: print the frame times and the smoothness of the song position");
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
  options.assetsDir = *assetsDir;
  options.settingsFile = settings;
  options.dataDir = dataDir;
  options.replayFile = replay;
  options.recordFile = record;

  if (headless) {
    if (shot.file.empty() && !options.autoplay && replayOption->count() == 0)
      return Fail("--headless needs --autoplay, --replay FILE or --screenshot FILE");
    if (song.empty() && replay.empty() && shot.file.empty()) return Fail("--headless needs --song");
    options.song = song;  // empty: the first unlocked song (or the recording's)
    return RunHeadless(options, report, shot);
  }
  if (!replay.empty() || !record.empty()) return Fail("--replay and --record need --headless");
  if (!options.audioOut.empty()) return Fail("--audio-out needs --headless");

  if (HasDisplay()) {
    game.autoplay = options.autoplay;
    game.missRate = options.missRate;
    game.seed = options.seed;
    game.screenshotFile = shot.file;
    game.screenshotAt = shot.at;
    options.song = song;  // empty: the first unlocked song
    const int code = RunWindow(options, game, !noVsync, measure, report);
    if (code >= 0) return code;
    std::cout << "No window could be opened.\n";
  }
  return RunDemo(*assetsDir, song);
}
