// The game played without a window from the command line: a headless run with its screenshot,
// report, recording and summary, and the demo that plays when there is no display.
#pragma once

#include <filesystem>
#include <string>

#include "scene/run/HeadlessRun.h"
#include "scene/run/RunOutputs.h"

namespace app {

class HeadlessFrontEnd {
 public:
  HeadlessFrontEnd() = delete;

  // Plays the run, writes what was asked for and prints the summary; the exit code. A run with
  // a screenshot stops once it is taken.
  static int Run(const HeadlessRunOptions& options, const RunOutputs& outputs);
  // The first unlocked song (or the one asked for), else a click track written to a temporary
  // folder, with the autoplayer; the demo keeps its records, screenshot and report there too,
  // away from the player's own. It starts with one line: `why` there is no window, and what it
  // plays instead. The exit code.
  static int Demo(const std::filesystem::path& assets, const std::string& song, const std::string& why);
};

}  // namespace app
