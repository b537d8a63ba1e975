// The page the game runs in. Its address asks for a run (?song=TITLE&autoplay=1&seed=N, or
// ?screen=NAME for a picture of a screen, both played by the page itself on the manual clock;
// ?autoplay=1 alone: the game in the page with the autoplayer at the paddle, on the manual clock
// and silent unless &realtime=1), which the page's script hands over as the game's arguments; the game hands back what
// a run produced: its report on window.rallyBeatReport and as one console line ("RALLYBEAT REPORT {...}"), and a
// picture as a PNG data URL on window.rallyBeatScreenshot.
#pragma once

#include <cstdint>
#include <string>

struct RunReport;

namespace app {

struct WebPageRequest {
  std::string song;
  bool autoplay = false;
  std::uint64_t seed = 1;
  std::string screen;
  // The autoplayer's game in the page on the real clock and with sound, not the manual clock.
  bool realtime = false;
  // A run the page plays by itself on the manual clock, without the player.
  bool headless() const { return !screen.empty() || (autoplay && !song.empty()); }
};

class WebPage {
 public:
  WebPage() = delete;

  // The request in the game's arguments (--song TITLE, --autoplay, --seed N, --screen NAME).
  static WebPageRequest Read(int argc, char** argv);
  static void PublishReport(const RunReport& report);
  // The PNG file at `path` as window.rallyBeatScreenshot.
  static void PublishScreenshot(const std::string& path);
  // A line for the page: what went wrong, on window.rallyBeatError and the console.
  static void PublishError(const std::string& error);
};

}  // namespace app
