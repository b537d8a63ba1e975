#include "app/CalibrationFrontEnd.h"

#include <cmath>
#include <iostream>
#include <string>

#include "cli/CommandLine.h"
#include "engine/platform/PreferenceStore.h"

namespace app {

namespace {

// Rounds to the nearest millisecond, on either side of zero: 0.0426 s gives 43 and -0.0426 s gives
// -43.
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
  // Stored means in the file: a store that fell back to memory, or a save that did not land,
  // keeps the offset for this run only, and the player must hear that it was lost.
  engine::PreferenceStore& store = run.session().store();
  store.Flush();
  if (store.InMemory() || store.SaveFailed())
    return CommandLine::Fail("the audio offset of " + std::to_string(*stored) +
                             " ms was not stored: " + store.Problem());
  std::cout << "stored the audio offset, " << *stored << " ms, in " << store.Path().string() << "\n";
  return 0;
}

}  // namespace app
