/*
 * Drives a HeadlessRun from loading to its exit code, for the options given or for a demo with
 * settings of its own. Run and Demo each load a run and pass it to PlayLoaded, which takes the
 * screenshot, plays on if asked, saves the outputs and prints the summary. A run must be loaded
 * before PlayLoaded gets it.
 */
#include "app/HeadlessFrontEnd.h"

#include <iostream>
#include <memory>

#include "cli/CommandLine.h"
#include "engine/platform/StopRequest.h"
#include "app/DemoFolder.h"
#include "app/RunSummary.h"
#include "scene/calibration/ClickSongWriter.h"
#include "scene/run/MatchScreenshot.h"

namespace fs = std::filesystem;

namespace app {

namespace {

// Plays a loaded run; `playOn`: after a screenshot the run goes on to its end.
int PlayLoaded(HeadlessRun& run, const HeadlessRunOptions& options, const RunOutputs& outputs, bool playOn) {
  std::string error;
  // A named screen takes precedence over a song time: when screenshotScreen is set, screenshotAt
  // is not used.
  if (!outputs.screenshot.empty() && !outputs.screenshotScreen.empty()) {
    if (!run.ScreenshotAtScreen(outputs.screenshotScreen, outputs.screenshot, &error)) return CommandLine::Fail(error);
    std::cout << "wrote " << outputs.screenshot.string() << " (" << MatchScreenshot::kWidth << "x"
              << MatchScreenshot::kHeight << ") of the " << outputs.screenshotScreen << " screen\n";
  } else if (!outputs.screenshot.empty()) {
    if (!run.ScreenshotAt(outputs.screenshotAt, outputs.screenshot, &error)) return CommandLine::Fail(error);
    std::cout << "wrote " << outputs.screenshot.string() << " (" << MatchScreenshot::kWidth << "x"
              << MatchScreenshot::kHeight << ") at song time " << run.SongPosition() << " s\n";
  }
  // Run passes false for playOn, so a screenshot ends its play at that moment; Demo passes true
  // and plays on after it.
  if (outputs.screenshot.empty() || playOn) run.Play();
  // Every output is tried, so one that fails does not cost the others; any failure fails the run.
  std::vector<std::string> failures;
  if (!run.SaveAudio(&error)) failures.push_back(error);
  if (!run.SaveRecording(&error)) failures.push_back(error);
  // With no report path the && stops before Write, so nothing is written and no failure is
  // recorded. `error` is reused by each step, which is why every failure is copied into the list
  // at once.
  const bool reported = !outputs.report.empty() && run.report().Write(outputs.report, &error);
  if (!outputs.report.empty() && !reported) failures.push_back(error);
  RunSummary::Print(run.report(), options.frameSeconds, reported ? outputs.report.string() : "", std::cout);
  // Fail is called just to print each reason; the exit code is chosen below, after the last one is
  // out.
  for (const std::string& failure : failures) CommandLine::Fail(failure);
  return failures.empty() ? 0 : CommandLine::kFailed;
}

}  // namespace

int HeadlessFrontEnd::Run(const HeadlessRunOptions& options, const RunOutputs& outputs) {
  engine::StopRequest::Install();  // Ctrl+C ends the run, which still writes its mix and report
  HeadlessRun run(options);
  std::string error;
  if (!run.Load(&error)) return CommandLine::Fail(error);
  return PlayLoaded(run, options, outputs, false);
}

int HeadlessFrontEnd::Demo(const fs::path& assets, const std::string& song, const std::string& why) {
  std::string note, error;
  const auto made = DemoFolder::Make(&note, &error);
  // A note is not fatal: it is printed in the same form as an error and the demo goes on in the
  // other folder.
  if (!note.empty()) CommandLine::Fail(note);
  if (!made) return CommandLine::Fail(error);
  const fs::path& folder = *made;
  HeadlessRunOptions options;
  options.assetsDir = assets;
  options.player.autoplay = true;
  // The demo's data goes into its fresh folder, apart from the player's own.
  options.dataDir = folder / "data";
  options.song = song;
  options.firstUnlockedSong = true;
  auto run = std::make_unique<HeadlessRun>(options);
  if (!run->Load(&error)) {
    // A song asked for by name is not swapped for another: its load error ends the demo. The click
    // track stands in only when `song` is empty.
    if (!song.empty()) return CommandLine::Fail(error);
    // No unlocked song to show: a click track of the demo's own.
    run.reset();  // one run at a time
    ClickSongWriter::Song clicks;
    clicks.title = "Demo Clicks";
    clicks.onsets = ClickSongWriter::VariedOnsets(2.0f, 40.0f, 7);
    const fs::path songFolder = folder / "demo-clicks";
    if (!ClickSongWriter::Write(songFolder, clicks, &error)) return CommandLine::Fail(error);
    options.song = songFolder.string();
    // The old run was reset first because this assignment alone would build the new one while the
    // old still existed.
    run = std::make_unique<HeadlessRun>(options);
    if (!run->Load(&error)) return CommandLine::Fail(error);
  }
  std::cout << why << ": a headless demo of '" << run->song()->title
            << "' with the autoplayer (rallybeat --help lists the options).\n";
  RunOutputs outputs;
  outputs.screenshot = folder / "screenshot.png";
  outputs.screenshotAt = 20.0;
  outputs.report = folder / "report.json";
  // The paths are printed only on success, since a failure may mean that the report was not
  // written.
  const int code = PlayLoaded(*run, options, outputs, true);
  if (code == 0)
    std::cout << "screenshot: " << outputs.screenshot.string() << "\nreport: " << outputs.report.string() << "\n";
  return code;
}

}  // namespace app
