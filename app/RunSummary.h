// The few lines a headless run prints when it stops: how it ended, the progress and stars, how
// the flights kept time with the song, the failures, and the run's speed.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "scene/run/RunReport.h"

namespace app {

class RunSummary {
 public:
  RunSummary() = delete;

  // `frameSeconds` is the frame length the flights are measured against; `reportFile` may be
  // empty; `mode` says how the run was played ("headless", "window").
  static void Print(const RunReport& report, double frameSeconds, const std::string& reportFile, std::ostream& out,
                    std::string_view mode = "headless");
};

}  // namespace app
