// Where the game's window opens and how large: a 9:16 window as tall as the display's usable
// area allows (its work area, without panels and docks, less room for the title bar) up to the
// 540 x 960 the game is drawn for, and never under the smallest readable size; or, when the
// player's last placement is remembered and still fits a display that is there, that placement
// again (same display, position and size, brought inside the usable area). The placement is
// kept between launches in a small JSON file (window.json in the player's data folder). Main
// thread only; SDL's video must be started.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct WindowPlacement {
  int display = 0;
  int x = 0, y = 0;
  int width = 0, height = 0;

  // The window for this run: `remembered` when it still fits, else the fitted 9:16 default.
  static WindowPlacement Choose(const std::optional<WindowPlacement>& remembered, int preferredHeight, int minWidth,
                                int minHeight);
  // The fitted default on `display`, alone (also for a display whose bounds are `usable`).
  static WindowPlacement Fitted(int display, int usableX, int usableY, int usableWidth, int usableHeight,
                                int preferredHeight, int minWidth, int minHeight);

  // Nothing when the file is missing or not a placement.
  static std::optional<WindowPlacement> Load(const std::filesystem::path& file);
  bool Save(const std::filesystem::path& file, std::string* error = nullptr) const;

  bool operator==(const WindowPlacement&) const = default;

  // Height left for the title bar and the window's frame above and below it.
  static constexpr int kFrameRoom = 48;
};

}  // namespace engine
