// What every Rally Beat executable does the same way on the command line:
//  - `--version` prints the program, the project's version and, built from a git checkout,
//    the commit;
//  - `--help` lists the options plainly: an argument's kind (FILE, DIR, N, ...), "(required)"
//    where one is, and no parser notes on which options need or exclude others;
//  - a usage error is one line that says what was wrong and points to --help, exit code 2;
//  - a run that cannot be done is one line that says why, exit code 1.
// Main thread only.
#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace app {

class CommandLine {
 public:
  CommandLine() = delete;

  static constexpr int kFailed = 1;
  static constexpr int kUsageError = 2;

  // The executable's name as its messages start ("rallybeat"); set once in main.
  static void SetProgram(std::string name);
  static const std::string& program();
  // "rallybeat 0.1.0 (commit 1a2b3c4d5e6f)"; without the commit when built from no checkout.
  static std::string Version();
  // Where the player's own songs are read from (the data folder's songs/, kept apart from the
  // assets folder `assetsDir`), without making it.
  static std::string SongsFolder(const std::filesystem::path& assetsDir);

  // Gives `cli` the conventions above: the --version flag and the plain help.
  static void Prepare(CLI::App& cli);
  // Parses the arguments. Nothing when the run goes on; else the exit code, after the help or
  // the version has been printed (0) or the usage error said (kUsageError).
  static std::optional<int> Parse(CLI::App& cli, int argc, char** argv);
  // What a failed parse of `cli` says. An argument it did not recognise comes first, with the
  // option nearest its spelling ("unknown option --tittle (did you mean --title?)"): a mistyped
  // option is the mistake, not the option it was meant to be that the parser then finds missing.
  static std::string Misuse(const CLI::App& cli, const CLI::ParseError& bad);

  // The game's sync options: the player's audio offset for a run, and the headless calibration
  // with the autoplayer's tapping lags.
  struct SyncOptions {
    std::optional<int> audioOffsetMs;
    bool calibrate = false;
    int tapLagAudioMs = 0;
    int tapLagVisualMs = 0;
  };
  static void AddSyncOptions(CLI::App& cli, SyncOptions& sync);
  // A check that a number lies in [min, max], saying so in our words ("2 is not between 0 and
  // 1"), where CLI::Range says "Value 2 not in range 0.000000 to 1.000000".
  static CLI::Validator InRange(double min, double max);

  // Prints "<program>: <why>" on the error output (`err`) and returns kFailed.
  static int Fail(const std::string& why);
  static int Fail(const std::string& why, std::ostream& err);
  // Prints "<program>: <why> (see <program> --help)" and returns kUsageError.
  static int UsageError(const std::string& why);
  static int UsageError(const std::string& why, std::ostream& err);
};

}  // namespace app
