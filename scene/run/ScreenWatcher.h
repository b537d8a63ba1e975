// Follows which of the game's screens show, frame by frame, for the front-ends: the launch
// splash, the loading overlay, the song list, the continue offer, the result screen, a shown
// ad, the pause card, the quit question and the settings panel ("splash", "loading",
// "songList", "continue", "result", "ad", "pause", "quit", "settings"). Each time a screen comes into
// view its name is added to `shown`, so a run can report the screens in the order the player met
// them and take a picture of one a moment after it appeared; the log gets "SCREEN: <name>". A screen is the top-level
// canvas of that name (the ad's card is "adOverlay", the settings panel "settingsPanel"), active in the scene. Call
// Watch once after every frame, with the run's time. Main thread only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

class ScreenWatcher {
 public:
  static constexpr std::array<std::string_view, 9> kScreens = {"splash", "loading", "songList", "continue", "result",
                                                               "ad",     "pause",   "quit",     "settings"};

  // Whether `name` is one of kScreens.
  static bool IsScreen(std::string_view name);

  // Reads the screens of `scene` at run time `seconds`.
  void Watch(const engine::Scene& scene, double seconds);

  bool Showing(std::string_view name) const;
  // The run time at which `name` first came into view; nothing while it never has.
  std::optional<double> FirstShownAt(std::string_view name) const;
  // Every screen's coming into view, in order (a screen that shows again is listed again).
  const std::vector<std::string>& shown() const { return shown_; }

 private:
  static std::size_t IndexOf(std::string_view name);

  std::array<bool, kScreens.size()> showing_{};
  std::array<std::optional<double>, kScreens.size()> firstShownAt_{};
  std::vector<std::string> shown_;
};
