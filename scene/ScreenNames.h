// The names of the game's screens, as a run's report lists them, the screen watcher follows
// them and the command line takes them (--at-screen, --press KEY@screen:NAME): the launch
// splash, the loading overlay, the song list, the continue offer, the result screen, a shown
// ad, the pause card, the quit question and the settings panel. Each is the name of its
// top-level canvas, but for the ad's card and the settings panel, whose objects go by names
// of their own.
#pragma once

#include <array>
#include <string>
#include <string_view>

class ScreenNames {
 public:
  ScreenNames() = delete;

  static constexpr std::string_view kSplash = "splash";
  static constexpr std::string_view kLoading = "loading";
  static constexpr std::string_view kSongList = "songList";
  static constexpr std::string_view kContinue = "continue";
  static constexpr std::string_view kResult = "result";
  static constexpr std::string_view kAd = "ad";
  static constexpr std::string_view kPause = "pause";
  static constexpr std::string_view kQuit = "quit";
  static constexpr std::string_view kSettings = "settings";
  // Every screen, in the order the help lists them.
  static constexpr std::array<std::string_view, 9> kAll = {kSplash, kLoading, kSongList, kContinue, kResult,
                                                           kAd,     kPause,   kQuit,     kSettings};
  // The objects of the two screens that go by other names.
  static constexpr std::string_view kAdObject = "adOverlay";
  static constexpr std::string_view kSettingsObject = "settingsPanel";

  // Whether `name` is one of kAll.
  static bool IsScreen(std::string_view name);
  // The name of the screen's top-level object.
  static std::string_view ObjectName(std::string_view screen);
  // Every name for a sentence: "splash, loading, ..., quit or settings".
  static std::string Listed();
};
