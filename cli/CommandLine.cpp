#include "cli/CommandLine.h"

#include <iostream>
#include <sstream>

#include "cli/BuildVersion.h"
#include "engine/platform/DataDirectory.h"

namespace app {

namespace {

std::string& Program() {
  static std::string name = "rallybeat";
  return name;
}

// CLI11's help, without its notes on options that need or exclude others (the descriptions
// say what goes together) and with required options marked in words.
class PlainFormatter : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override {
    std::stringstream out;
    if (option->get_type_size() != 0) {
      if (!option->get_type_name().empty()) out << " " << option->get_type_name();
      if (option->get_expected_max() == CLI::detail::expected_max_vector_size) out << " ...";
    }
    if (option->get_required()) out << " (required)";
    return out.str();
  }
};

}  // namespace

void CommandLine::SetProgram(std::string name) { Program() = std::move(name); }

const std::string& CommandLine::program() { return Program(); }

std::string CommandLine::Version() {
  const std::string commit = RB_COMMIT;
  return Program() + " " + RB_VERSION + (commit.empty() ? "" : " (commit " + commit + ")");
}

std::string CommandLine::SongsFolder(const std::filesystem::path& assetsDir) {
  return (engine::DataDirectory::Locate("", assetsDir) / "songs").string();
}

void CommandLine::Prepare(CLI::App& cli) {
  cli.name(Program());
  cli.formatter(std::make_shared<PlainFormatter>());
  cli.set_version_flag("--version", Version(), "print the version and stop");
}

std::optional<int> CommandLine::Parse(CLI::App& cli, int argc, char** argv) {
  try {
    cli.parse(argc, argv);
  } catch (const CLI::Success& done) {
    return cli.exit(done);  // --help or --version
  } catch (const CLI::ParseError& bad) {
    return UsageError(bad.what());
  }
  return std::nullopt;
}

void CommandLine::AddSyncOptions(CLI::App& cli, SyncOptions& sync) {
  constexpr int kLimitMs = 500;  // as the calibration keeps it
  const auto offsetRange = CLI::Range(-kLimitMs, kLimitMs).description("");
  cli.add_option("--audio-offset", sync.audioOffsetMs,
                 "how many ms later you hear the sound than you see the picture, for this run (-500 to 500; "
                 "default: what the calibration stored)")
      ->type_name("MS")
      ->check(offsetRange);
  auto* calibrate = cli.add_flag("--calibrate", sync.calibrate,
               "headless: run the latency calibration with the autoplayer tapping late, and store its offset");
  const auto lagRange = CLI::Range(0, kLimitMs).description("");
  cli.add_option("--tap-lag-audio", sync.tapLagAudioMs, "--calibrate: ms the autoplayer taps after each click it hears")
      ->type_name("MS")
      ->check(lagRange)
      ->needs(calibrate);
  cli.add_option("--tap-lag-visual", sync.tapLagVisualMs,
                 "--calibrate: ms the autoplayer taps after each landing it sees")
      ->type_name("MS")
      ->check(lagRange)
      ->needs(calibrate);
}

int CommandLine::Fail(const std::string& why) { return Fail(why, std::cerr); }

int CommandLine::Fail(const std::string& why, std::ostream& err) {
  err << Program() << ": " << why << "\n";
  return kFailed;
}

int CommandLine::UsageError(const std::string& why) { return UsageError(why, std::cerr); }

int CommandLine::UsageError(const std::string& why, std::ostream& err) {
  err << Program() << ": " << why << " (see " << Program() << " --help)\n";
  return kUsageError;
}

}  // namespace app
