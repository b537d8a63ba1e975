// rallybeat: the game executable. With a display it opens the game's window and plays a song
// with the mouse (or a finger) on the play area, with real sound; --headless plays a match on
// the manual clock and the virtual audio output, as fast as the CPU allows, with the
// autoplayer or from an input recording, and can write a screenshot of one moment. Without
// options it opens the window on the splash and then the song list, or, with no display, plays
// a headless demo and writes a screenshot and a report.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/AlsaMessages.h"
#include "app/CalibrationFrontEnd.h"
#include "cli/CommandLine.h"
#include "app/HeadlessFrontEnd.h"
#include "app/SongListing.h"
#include "app/WindowFrontEnd.h"
#include "engine/base/Log.h"
#include "engine/input/InputRecording.h"
#include "engine/platform/ads/AnswerPolicyPresenter.h"
#include "engine/platform/sdl/ImageFile.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/platform/OutputFile.h"
#include "scene/run/PlayerOptions.h"
#include "scene/run/RunOutputs.h"
#include "scene/ScreenNames.h"
#include "scene/run/ScriptedPresses.h"

namespace fs = std::filesystem;

namespace {

using app::CommandLine;

// The game's log goes to a file when asked; the console shows warnings only, unless verbose.
// Empty, or why the log file cannot be written.
std::string SetUpLog(const std::string& logFile, bool verbose) {
  // The reason comes from errno, so nothing that may change errno belongs between the failed
  // SetFile and this message.
  if (!logFile.empty() && !engine::Log::SetFile(logFile))
    return "cannot write the log " + logFile + ": " + engine::OutputFile::Reason(errno);
  if (verbose) return "";
  engine::Log::SetConsole(false);
  // Stands in for the console output turned off above: Info lines are dropped and every other
  // level goes to stderr, so warnings stay out of what the game prints on stdout, such as the song
  // list.
  engine::Log::AddSink([](engine::LogLevel level, std::string_view line) {
    if (level != engine::LogLevel::Info) std::cerr << line << "\n";
  });
  return "";
}

// A chosen SDL video driver (dummy, offscreen) counts as a display: it was asked for.
bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER"); }

}  // namespace

// Refuses a screenshot name that asks for a picture format the game does not write.
const CLI::Validator kPictureFile(
    [](std::string& path) {
      // CLI11 takes an empty string from a validator as acceptance and anything else as the error
      // to show, which is why success returns an empty string here and in the validators below.
      return engine::ImageFile::FormatFor(path) ? std::string() : "'" + path + "' is not a .png, .jpg or .jpeg file";
    },
    "", "picture file");

// A seed is a whole number the game can hold: the parser alone turns "-1" into 2^64 - 1 and
// clamps anything larger to it, so two different seeds given would play the same run.
const CLI::Validator kSeed(
    [](std::string& text) {
      // The largest 64-bit value has 20 digits, so longer texts are refused before conversion. The
      // lambda takes an unsigned char because std::isdigit is undefined for negative char values.
      const bool digits = !text.empty() && text.size() <= 20 &&
                          std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
      // strtoull reports overflow only through errno and never clears it, so an old error would
      // refuse a good seed without this reset. 18446744073709551615 leaves errno at 0, while
      // 18446744073709551616 also has 20 digits but sets ERANGE.
      errno = 0;
      if (digits) static_cast<void>(std::strtoull(text.c_str(), nullptr, 10));
      return digits && errno == 0 ? std::string()
                                  : "'" + text + "' is not a whole number from 0 to 18446744073709551615";
    },
    "", "seed");

// Checks the name while the command line is parsed, so a misspelt screen ends the run with the
// list of names instead of a screenshot that waits for a screen that cannot show.
const CLI::Validator kScreenName(
    [](std::string& name) {
      return ScreenNames::IsScreen(name) ? std::string()
                                         : "'" + name + "' is not a screen (" + ScreenNames::Listed() + ")";
    },
    "", "screen name");

// Parses the text only to see whether it is valid and throws the result away; main parses it again
// when it fills the headless run's presses.
const CLI::Validator kKeyPress(
    [](std::string& text) {
      std::string error;
      return ScriptedPresses::Parse(text, &error) ? std::string() : error;
    },
    "", "key press");

// Accepts just what ParseAnswer understands, which main relies on when it converts the answer
// later.
const CLI::Validator kAdAnswer(
    [](std::string& answer) {
      return engine::AnswerPolicyPresenter::ParseAnswer(answer) ? std::string()
                                                                : "'" + answer + "' is not accept, skip or fail";
    },
    "", "ad answer");

// Works in a fixed order: register the options, parse them, set up the log, find the assets, then
// pick one way to run. The song listing is tried first, then calibration, the headless run, the
// window, and last the headless demo, and each of them returns its exit code from here.
int main(int argc, char** argv) {
  CommandLine::SetProgram("rallybeat");
  CLI::App cli{
      "Rally Beat: a table-tennis rally played to a song.\n"
      "Without options it opens the window on the splash and then the song list. With no display\n"
      "(or one that cannot be opened) it plays a headless demo of the first unlocked song with the\n"
      "autoplayer and writes its screenshot and report into a new folder of yours alone."};
  CommandLine::Prepare(cli);
  // The help text is printed during parsing, before --assets is known, so the footer uses the
  // folder found without it. When none is found an empty path is passed on, and the failure is
  // reported only after parsing.
  const auto defaultAssets = AssetDirectory::Find({}, fs::path(RB_SOURCE_ASSETS));
  cli.footer("Your own songs (made with rallybeat-import) are read from " +
             CommandLine::SongsFolder(defaultAssets.value_or(fs::path())) +
             ";\nthe game's saved progress is kept beside that folder, or in --data-dir.");
  // The options below are bound to these variables by reference and written during parsing, so the
  // variables must live until then, and what they hold beforehand is the default.
  SessionOptions session;
  PlayerOptions player;
  HeadlessRunOptions headlessRun;
  app::WindowGameOptions game;
  app::WindowRunOptions windowRun;
  bool headless = false, noVsync = false;
  std::string shotFile, shotScreen, assets, song, settings, dataDir, replay, record, report, logFile, adAnswer;
  double shotAt = 0.0;
  std::vector<std::string> presses;
  bool verbose = false, listSongs = false;
  cli.add_flag("--headless", headless, "play without a window, on the manual clock, as fast as the CPU allows");
  cli.add_option("--song", song, "a song title (in any case), or the folder of a song")->type_name("TITLE|DIR");
  cli.add_option("--settings", settings, "a settings file to use instead of assets/settings.json")->type_name("FILE");
  cli.add_option("--data-dir", dataDir, "the folder of the preference store (default: the player's data directory)")
      ->type_name("DIR");
  // The check sees the text as typed, before CLI11 converts it to a number; that is what lets
  // kSeed refuse "-1".
  cli.add_option("--seed", session.seed, "the seed of every random draw of the run")->type_name("N")->check(kSeed);
  // The returned option is kept because --miss-rate requires it and --replay excludes it.
  auto* autoplay = cli.add_flag("--autoplay", player.autoplay, "let the built-in autoplayer drag the paddle");
  cli.add_option("--miss-rate", player.missRate, "the fraction of balls the autoplayer lets go by (0 to 1)")
      ->type_name("FRACTION")
      ->check(CommandLine::InRange(0.0, 1.0))
      ->needs(autoplay);
  // A recording and the autoplayer would both supply the input, so the two cannot be given
  // together. The pointer is kept to ask later whether --replay was given.
  auto* replayOption = cli.add_option("--replay", replay,
                                      "play the input recorded in FILE, with its seed and continue choice (headless)")
                           ->type_name("FILE")
                           ->excludes(autoplay);
  cli.add_option("--record", record, "write the run's input recording to FILE (headless)")->type_name("FILE");
  auto* continueFlag = cli.add_flag("--continue", headlessRun.continueOnFailure,
                                    "headless: press Continue on the continue offer (after the rewarded ad)");
  cli.add_flag("--decline", headlessRun.declineOnFailure,
               "headless: press No thanks on the continue offer once it shows")
      ->excludes(continueFlag);
  cli.add_option("--ads", adAnswer, "headless: answer every shown ad: accept (the default), skip (no reward) or fail")
      ->type_name("accept|skip|fail")
      ->check(kAdAnswer);
  cli.add_option("--report", report, "write the run's report to FILE (JSON)")->type_name("FILE");
  auto* screenshot =
      cli.add_option("--screenshot", shotFile,
                     "write the frame at --at seconds to FILE, a PNG or JPEG by its name (headless: 540x960 offscreen)")
          ->type_name("FILE")
          ->check(kPictureFile);
  auto* at = cli.add_option("--at", shotAt, "the song time of the screenshot, in seconds (0 to 3600)")
                 ->type_name("SECONDS")
                 ->check(CommandLine::InRange(0.0, 3600.0))
                 ->needs(screenshot);
  // A screenshot has one moment, either a song time or a screen, so this excludes --at; both are
  // refused without --screenshot.
  cli.add_option("--at-screen", shotScreen,
                 "take the screenshot a second after the screen NAME first shows: " + ScreenNames::Listed())
      ->type_name("NAME")
      ->check(kScreenName)
      ->needs(screenshot)
      ->excludes(at);
  // Each use adds an entry to the vector, in the order given.
  cli.add_option("--press", presses,
                 "headless: send KEY (Escape, P, Space, Enter, Left, ...) once the song reaches SECONDS, or "
                 "SECONDS after the screen NAME first shows (repeatable)")
      ->type_name("KEY@SECONDS|KEY@screen:NAME+SECONDS")
      ->check(kKeyPress);
  cli.add_option("--assets", assets, "the game's assets folder (default: found beside the executable)")
      ->type_name("DIR");
  cli.add_option("--audio-out", headlessRun.audioOut,
                 "headless: write the mix the run played to FILE (WAV, at the output rate)")
      ->type_name("FILE.wav");
  const auto percent = CommandLine::InRange(0, 100);
  cli.add_option("--music-volume", headlessRun.musicVolume,
                 "headless: the music's volume for this run, 0 to 100 (default 100; not stored)")
      ->type_name("PCT")
      ->check(percent);
  cli.add_option("--effects-volume", headlessRun.effectsVolume,
                 "headless: the sound effects' volume for this run, 0 (muted) to 100 (default 100; not stored)")
      ->type_name("PCT")
      ->check(percent);
  // The limits are those of InputRecording, so the frame length given here stays within the range
  // a recording uses.
  cli.add_option("--frame-delta", headlessRun.frameSeconds,
                 "headless: seconds per frame of the manual clock (0.001 to 0.1)")
      ->type_name("SECONDS")
      ->check(CommandLine::InRange(engine::InputRecording::kShortestFrame, engine::InputRecording::kLongestFrame));
  cli.add_flag("--dev", game.developerMode, "window: the developer shortcut keys (H S L Q B T R E G) reach the game");
  cli.add_flag("--quit-at-end", game.quitAtEnd, "window: close a few seconds after the match has stopped");
  // A negative count, as in the default of -1, means no limit; 0 ends the window's loop before its
  // first frame.
  cli.add_option("--frames", game.maxFrames, "window: close after N frames")->type_name("N");
  cli.add_flag("--no-vsync", noVsync, "window: do not wait for the display's refresh (frames are paced at 60/s)");
  cli.add_flag("--draw-in-memory", windowRun.window.drawInMemory,
               "window: draw the frames on the CPU into the window's surface, not with the GPU (chosen by itself where "
               "OpenGL rasterises on the CPU, as under Xvfb, or is missing)");
  cli.add_flag("--measure", windowRun.measure, "window: print the frame times and the smoothness of the song position");
  cli.add_option("--log", logFile, "also write the game's log to FILE")->type_name("FILE");
  cli.add_flag("--list-songs", listSongs, "print the song list (title, unlocked, stars, bundled or yours) and stop");
  cli.add_flag("--verbose", verbose, "show the game's whole log on the console");
  CommandLine::SyncOptions sync;
  // Has to come before the groups below, which look up the calibration options by name.
  CommandLine::AddSyncOptions(cli, sync);
  // The help's headings, and the defaults it shows.
  const std::pair<const char*, std::vector<const char*>> groups[] = {
      {"Playing",
       {"--help", "--version", "--song", "--autoplay", "--miss-rate", "--seed", "--screenshot", "--at", "--at-screen",
        "--report", "--assets", "--settings", "--data-dir", "--list-songs", "--log", "--verbose"}},
      {"Headless runs",
       {"--headless", "--replay", "--record", "--continue", "--decline", "--ads", "--audio-out", "--music-volume",
        "--effects-volume", "--frame-delta", "--press"}},
      {"The window", {"--dev", "--quit-at-end", "--frames", "--no-vsync", "--draw-in-memory", "--measure"}},
      {"Calibration", {"--audio-offset", "--calibrate", "--tap-lag-audio", "--tap-lag-visual"}},
  };
  // get_option throws for a name that is not registered, so an option that is renamed or removed
  // must be changed in the table too, or the program stops at every start.
  for (const auto& [group, names] : groups)
    for (const char* name : names) cli.get_option(name)->group(group);
  // Takes the text of the default from the bound variable at this moment, so it must run before
  // parsing changes the variables.
  for (const char* name : {"--seed", "--miss-rate", "--at", "--frame-delta", "--tap-lag-audio", "--tap-lag-visual"})
    cli.get_option(name)->capture_default_str();
  // A result here means the run is over, even when the code is 0; the test is whether there is a
  // code, not what its value is.
  if (const auto exitCode = CommandLine::Parse(cli, argc, argv)) return *exitCode;
  // Comes before the assets are looked for and any session is loaded, so that their messages
  // already follow the --log and --verbose choice.
  if (const std::string problem = SetUpLog(logFile, verbose); !problem.empty()) return CommandLine::Fail(problem);
  if (!verbose) app::AlsaMessages::Silence();

  // The second search takes the --assets folder into account; the first one served only the
  // footer.
  const auto assetsDir = AssetDirectory::Find(assets, fs::path(RB_SOURCE_ASSETS));
  if (!assetsDir)
    return CommandLine::Fail(assets.empty() ? "cannot find the game's assets folder; give it with --assets"
                                            : assets + " is not an assets folder (no settings.json)");
  // The shared options are gathered in one SessionOptions, which each way of running below copies
  // or receives; a new shared option belongs here, before the first of them.
  session.assetsDir = *assetsDir;
  session.settingsFile = settings;
  session.dataDir = dataDir;
  session.audioOffsetMs = sync.audioOffsetMs;
  headlessRun.replayFile = replay;
  headlessRun.recordFile = record;
  // The values are matched by position, so their order must follow that of RunOutputs.
  const RunOutputs outputs{shotFile, shotAt, shotScreen, report};

  // Returns before the output files are checked and before the mode is chosen, so --list-songs
  // wins over --headless and --calibrate.
  if (listSongs) return app::SongListing::Run(session);
  // Every file the run is to write is checked before it spends its time.
  for (const fs::path& output : {fs::path(shotFile), fs::path(report), fs::path(record), headlessRun.audioOut})
    if (const std::string problem = engine::OutputFile::Check(output); !output.empty() && !problem.empty())
      return CommandLine::Fail(problem);
  // Tested before the plain headless branch, which would otherwise take the run, since calibration
  // needs --headless as well.
  if (sync.calibrate) {
    if (!headless)
      return CommandLine::UsageError("--calibrate needs --headless (in the window: Sync on the song list)");
    CalibrationRunOptions calibration;
    // Assigns only the SessionOptions base; the fields that CalibrationRunOptions adds are set one
    // by one below.
    static_cast<SessionOptions&>(calibration) = session;
    // The options are in milliseconds and the run counts in seconds, so 120 becomes 0.12. Dividing
    // by 1000.0 keeps the fraction whatever the number's type.
    calibration.audioLagSeconds = sync.tapLagAudioMs / 1000.0;
    calibration.visualLagSeconds = sync.tapLagVisualMs / 1000.0;
    calibration.frameSeconds = headlessRun.frameSeconds;
    return app::CalibrationFrontEnd::Run(calibration, shotFile, shotAt);
  }
  // As an example, --headless --song "Low Tide" alone is a usage error, while adding --autoplay,
  // --replay or --screenshot lets it run.
  if (headless) {
    // Without a song the run only shows the song list; a song needs someone to play it.
    if (!song.empty() && shotFile.empty() && !player.autoplay && replayOption->count() == 0)
      return CommandLine::UsageError("--headless --song needs --autoplay, --replay FILE or --screenshot FILE");
    // Replaces the whole SessionOptions base and leaves the fields HeadlessRunOptions adds as
    // parsing set them. A base field set on headlessRun before this line would be lost.
    static_cast<SessionOptions&>(headlessRun) = session;
    headlessRun.player = player;
    headlessRun.song = song;  // empty: the song list shows and the run stops (or the recording's song)
    // Left alone when --ads is not given, so the default answer of HeadlessRunOptions stands.
    if (!adAnswer.empty()) headlessRun.adAnswer = engine::AnswerPolicyPresenter::ParseAnswer(adAnswer);
    // The result is dereferenced without a test and no error text is asked for, because kKeyPress
    // has already parsed the same text. Without that check on --press, a bad text would
    // dereference an empty result.
    for (const std::string& press : presses) headlessRun.presses.push_back(*ScriptedPresses::Parse(press, nullptr));
    return app::HeadlessFrontEnd::Run(headlessRun, outputs);
  }
  // From here on the run is not headless. Options that work only there are refused rather than
  // ignored, and this happens before the display is looked for, so the answer is the same with or
  // without one.
  if (!replay.empty() || !record.empty()) return CommandLine::UsageError("--replay and --record need --headless");
  if (!presses.empty()) return CommandLine::UsageError("--press needs --headless (in the window, press the keys)");
  if (!headlessRun.audioOut.empty()) return CommandLine::UsageError("--audio-out needs --headless");
  if (headlessRun.musicVolume || headlessRun.effectsVolume)
    return CommandLine::UsageError(
        "--music-volume and --effects-volume need --headless (in the window: SETTINGS on the song list)");
  // One message covers the three options, since all of them answer for a player who is present in
  // the window.
  if (!adAnswer.empty() || headlessRun.declineOnFailure || headlessRun.continueOnFailure)
    return CommandLine::UsageError(
        "--ads, --continue and --decline need --headless (in the window you answer them yourself)");

  if (HasDisplay()) {
    game.player = player;
    game.outputs = outputs;
    windowRun.song = song;  // empty: the first unlocked song
    // The flag is negative and the window's option positive, so vsync stays on unless --no-vsync
    // is given.
    windowRun.window.vsync = !noVsync;
    std::string noWindow;
    const int code = app::WindowFrontEnd::Run(session, game, windowRun, &noWindow);
    // kNoWindow is -1, a signal and not an exit code: it comes back before any session is loaded,
    // so the demo can start afresh. Any other failure, such as a song that is not found, ends the
    // program with its own code.
    if (code != app::WindowFrontEnd::kNoWindow) return code;
    // The demo receives only the assets folder, the song and the reason, which noWindow holds in
    // this case; the other session options are not passed on.
    return app::HeadlessFrontEnd::Demo(*assetsDir, song, "No window (" + noWindow + ")");
  }
  // Reached when none of the display variables is set, so opening a window is not even tried.
  return app::HeadlessFrontEnd::Demo(*assetsDir, song, "No display");
}
