// What a run writes besides its mix and its recording, as the command line asks for it, in the
// window and headless alike: a screenshot of one moment and the run's report.
#pragma once

#include <filesystem>
#include <string>

#include "scene/run/ScreenshotMoment.h"

struct RunOutputs {
  // When not empty: the frame once the song reaches `screenshotAt`, or, when `screenshotScreen`
  // (a ScreenWatcher name) is set, a moment after that screen first shows (see ScreenshotMoment).
  std::filesystem::path screenshot;
  double screenshotAt = 0.0;
  std::string screenshotScreen;
  // When not empty: the run's report (JSON) once it has ended.
  std::filesystem::path report;

  // When the screenshot is to be taken.
  ScreenshotMoment Moment() const {
    return screenshotScreen.empty() ? ScreenshotMoment::AtSongTime(screenshotAt)
                                    : ScreenshotMoment::AtScreen(screenshotScreen);
  }
};
