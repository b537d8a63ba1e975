#include "app/RunSummary.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

#include "progress/CustomUserData.h"

namespace app {

namespace {

// What the store's file holds for the song: this run's result only when every save reached it;
// otherwise the record there is an older one, and is called so.
std::string StoredStars(const RunReport& report) {
  const bool saved = report.storeStatus == RunReport::StoreStatus::persistent;
  if (!report.storedRecord) return saved ? "nothing stored" : "not stored";
  const int stars = CustomUserData::ParseSongRecord(*report.storedRecord, report.song).stars;
  const std::string held = std::to_string(stars) + " star" + (stars == 1 ? "" : "s");
  return saved ? held + " stored" : "not stored (the file still holds " + held + " from before)";
}

}  // namespace

void RunSummary::Print(const RunReport& report, double frameSeconds, const std::string& reportFile, std::ostream& out,
                       std::string_view mode) {
  int onset = 0, onTime = 0, closing = 0, cut = 0;
  double worst = 0.0;
  for (const auto& flight : report.flights) {
    if (flight.closing) ++closing;
    if (!flight.arrivalAudioTime) {
      ++cut;
      continue;
    }
    if (flight.closing) continue;
    ++onset;
    const double off = std::abs(*flight.arrivalAudioTime - flight.aimedAudioTime());
    worst = std::max(worst, off);
    if (off <= frameSeconds + 1e-6) ++onTime;
  }
  const char* ended = report.endReason == RunReport::EndReason::completed ? "completed"
                      : report.endReason == RunReport::EndReason::failed  ? "failed"
                                                                          : "not ended by the game";
  out << std::fixed << std::setprecision(2);
  out << "Rally Beat, " << mode << ": "
      << (report.song.empty() ? std::string("no song chosen") : "\"" + report.song + "\"") << " (seed " << report.seed
      << ")\n";
  if (!report.screens.empty()) {
    out << "  screens:    ";
    for (std::size_t i = 0; i < report.screens.size(); ++i) out << (i ? ", " : "") << report.screens[i];
    out << "\n";
  }
  out << "  ended:      " << ended << "\n"
      << "  progress:   " << report.progress << " -> " << report.stars << " star" << (report.stars == 1 ? "" : "s")
      << ", " << StoredStars(report) << "\n";
  // A run whose saves did not reach the file says so instead of passing for a stored result.
  if (report.storeProblem) out << "  saving:     progress is not being saved: " << *report.storeProblem << "\n";
  out << "  flights:    " << report.flights.size() << " (" << onset << " landed on onsets, " << onTime
      << " within a frame, worst " << std::setprecision(1) << worst * 1000.0 << " ms; " << closing << " closing; "
      << cut << " cut short)\n";
  out << "  failures:   " << report.failures.size();
  for (const auto& failure : report.failures)
    out << (failure.second ? "  second at " : "  first at ") << std::setprecision(2) << failure.audioTime << " s";
  out << "\n";
  // The report's wall time is the time spent in the game's frames: the whole run headless; in
  // the window, the frames' work without the pause that paces them when there is no vsync.
  out << "  simulated:  " << std::setprecision(1) << report.simulatedSeconds << " s in " << report.frames << " frames, "
      << std::setprecision(3) << report.wallSeconds;
  if (mode == "headless") {
    const double speed = report.wallSeconds > 0.0 ? report.simulatedSeconds / report.wallSeconds : 0.0;
    out << " s of wall time (" << std::setprecision(0) << speed << "x real time)\n";
  } else {
    out << " s of it in the game's frames\n";
  }
  if (!reportFile.empty()) out << "  report:     " << reportFile << "\n";
}

}  // namespace app
