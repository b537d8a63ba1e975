// The latency calibration from the command line (--headless --calibrate): the calibration
// screen played by the autoplayer with the lags asked for, an optional screenshot of a moment
// of it, and one line with what it measured and stored.
#pragma once

#include <filesystem>

#include "scene/calibration/HeadlessCalibration.h"

namespace app {

class CalibrationFrontEnd {
 public:
  CalibrationFrontEnd() = delete;

  // `screenshot` (when not empty): the screen `screenshotAt` seconds after it came up; the run
  // then goes on to its end. The exit code: 0 once an offset is stored, 1 when the
  // calibration was not usable or could not run.
  static int Run(const CalibrationRunOptions& options, const std::filesystem::path& screenshot, double screenshotAt);
};

}  // namespace app
