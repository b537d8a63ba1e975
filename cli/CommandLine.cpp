#include "cli/CommandLine.h"

#include <algorithm>
#include <iostream>
#include <numeric>
#include <sstream>
#include <vector>

#include "cli/BuildVersion.h"
#include "engine/platform/DataDirectory.h"

namespace app {

namespace {

constexpr std::size_t kHelpWidth = 100;  // columns of the help, as a terminal shows it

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
  // The description with the option's default, wrapped to the help's width.
  std::string make_option_desc(const CLI::Option* option) const override {
    std::string text = option->get_description();
    if (option->get_type_size() != 0 && !option->get_default_str().empty())
      text += " (default: " + option->get_default_str() + ")";
    return Wrapped(text, kHelpWidth - get_column_width());
  }

  // The footer, each of its lines wrapped to the help's width (a long folder name on a line of
  // its own).
  std::string make_footer(const CLI::App* app) const override {
    std::istringstream lines(app->get_footer());
    std::string out;
    for (std::string line; std::getline(lines, line);) out += Wrapped(line, kHelpWidth) + "\n";
    return out.empty() ? out : "\n" + out;
  }
  // The program's description, each of its lines wrapped to the help's width.
  std::string make_description(const CLI::App* app) const override {
    std::istringstream lines(app->get_description());
    std::string out;
    for (std::string line; std::getline(lines, line);) out += Wrapped(line, kHelpWidth) + "\n";
    return out;
  }

 private:
  static std::string Wrapped(const std::string& text, std::size_t width) {
    std::istringstream words(text);
    std::string out, line;
    for (std::string word; words >> word;) {
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        out += line + "\n";
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
  }
};

// How many single-letter edits (insert, delete, replace) turn `a` into `b`.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t replaced = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      diagonal = row[j];
      row[j] = std::min({replaced, row[j] + 1, row[j - 1] + 1});
    }
  }
  return row[b.size()];
}

// The long option of `cli` spelled most like `typed` ("--tittle" gives "--title"); empty when
// none is within a slip or two of the keyboard.
std::string NearestOption(const CLI::App& cli, const std::string& typed) {
  constexpr std::size_t kMostSlips = 2;
  std::string nearest;
  std::size_t best = kMostSlips + 1;
  for (const CLI::Option* option : cli.get_options()) {
    for (const std::string& name : option->get_lnames()) {
      const std::size_t distance = EditDistance(typed, "--" + name);
      if (distance < best) {
        best = distance;
        nearest = "--" + name;
      }
    }
  }
  return nearest;
}

// "unknown option --tittle (did you mean --title?)", or for a word no option takes,
// "unexpected argument 'extra'"; empty when the parser recognised every argument.
std::string Unrecognised(const CLI::App& cli) {
  const std::vector<std::string> extras = cli.remaining();
  const auto option = std::find_if(extras.begin(), extras.end(),
                                   [](const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; });
  if (option == extras.end()) return extras.empty() ? "" : "unexpected argument '" + extras.front() + "'";
  const std::string typed = option->substr(0, option->find('='));
  const std::string nearest = NearestOption(cli, typed);
  return "unknown option " + typed + (nearest.empty() ? "" : " (did you mean " + nearest + "?)");
}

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
  auto formatter = std::make_shared<PlainFormatter>();
  formatter->column_width(32);
  cli.formatter(formatter);
  cli.set_version_flag("--version", Version(), "print the version and stop");
}

std::optional<int> CommandLine::Parse(CLI::App& cli, int argc, char** argv) {
  try {
    cli.parse(argc, argv);
  } catch (const CLI::Success& done) {
    return cli.exit(done);  // --help or --version
  } catch (const CLI::ParseError& bad) {
    return UsageError(Misuse(cli, bad));
  }
  return std::nullopt;
}

std::string CommandLine::Misuse(const CLI::App& cli, const CLI::ParseError& bad) {
  // The parser checks required options before it looks at what it did not recognise.
  const std::string unrecognised = Unrecognised(cli);
  return unrecognised.empty() ? bad.what() : unrecognised;
}

CLI::Validator CommandLine::InRange(double min, double max) {
  const auto shown = [](double value) {
    std::ostringstream text;
    text << value;
    return text.str();
  };
  return CLI::Validator(
      [=](std::string& input) -> std::string {
        double value = 0.0;
        if (!CLI::detail::lexical_cast(input, value)) return "'" + input + "' is not a number";
        // Written so that "nan", which compares false with everything, is out of range too.
        if (!(value >= min && value <= max)) return input + " is not between " + shown(min) + " and " + shown(max);
        return "";
      },
      "", "range");
}

void CommandLine::AddSyncOptions(CLI::App& cli, SyncOptions& sync) {
  constexpr int kLimitMs = 500;  // as the calibration keeps it
  const auto offsetRange = CommandLine::InRange(-kLimitMs, kLimitMs);
  cli.add_option("--audio-offset", sync.audioOffsetMs,
                 "how many ms later you hear the sound than you see the picture, for this run (-500 to 500; "
                 "default: what the calibration stored)")
      ->type_name("MS")
      ->check(offsetRange);
  auto* calibrate =
      cli.add_flag("--calibrate", sync.calibrate,
                   "headless: run the latency calibration with the autoplayer tapping late, and store its offset");
  const auto lagRange = CommandLine::InRange(0, kLimitMs);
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
