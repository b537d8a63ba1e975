#include "app/CalibrationFrontEnd.h"

#include <cmath>
#include <iostream>

#include "cli/CommandLine.h"

namespace app {

namespace {

long Ms(double seconds) { return std::lround(seconds * 1000.0); }

}  // namespace

int CalibrationFrontEnd::Run(const CalibrationRunOptions& options, const std::filesystem::path& screenshot,
                             double screenshotAt) {
  HeadlessCalibration run(options);
  std::string error;
  if (!run.Load(&error)) return CommandLine::Fail(error);
  if (!screenshot.empty()) {
    if (!run.ScreenshotAt(screenshotAt, screenshot, &error)) return CommandLine::Fail(error);
    std::cout << "wrote " << screenshot.string() << " at " << run.elapsed() << " s of the calibration\n";
  }
  run.Play();
  std::cout << "listening: " << Ms(run.listening().offset) << " ms after the clicks (" << run.listening().kept
            << " taps, steady within " << Ms(run.listening().spread) << " ms); watching: " << Ms(run.watching().offset)
            << " ms after the landings (" << run.watching().kept << " taps, steady within " << Ms(run.watching().spread)
            << " ms)\n";
  const auto stored = run.StoredOffsetMs();
  if (run.phase() != LatencyCalibration::Phase::result || !stored)
    return CommandLine::Fail("the calibration was not usable; nothing stored");
  std::cout << "stored AudioOffsetMs " << *stored << " in " << run.session().store().Path().string() << "\n";
  return 0;
}

}  // namespace app
