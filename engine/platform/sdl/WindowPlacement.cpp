/*
 * Computes where the window opens and reads or writes that placement as JSON. Choose asks SDL for
 * the display's usable bounds, then either clamps the remembered placement into them or passes
 * them to Fitted, which is arithmetic alone. Load accepts a file only when all five fields pass
 * its checks, so Choose never gets a half-filled placement from it.
 */
#include "engine/platform/sdl/WindowPlacement.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace engine {

namespace {

// The index is checked before SDL is asked for bounds, and an empty area counts as unusable, so a
// remembered display that is gone leads to the default.
bool UsableBounds(int display, SDL_Rect& out) {
  return display >= 0 && display < SDL_GetNumVideoDisplays() && SDL_GetDisplayUsableBounds(display, &out) == 0 &&
         out.w > 0 && out.h > 0;
}

}  // namespace

WindowPlacement WindowPlacement::Fitted(int display, int usableX, int usableY, int usableWidth, int usableHeight,
                                        int preferredHeight, int minWidth, int minHeight) {
  WindowPlacement placement;
  placement.display = display;
  // A usable area of 1366 x 728 with 960 preferred gives height min(960, 680) = 680 and width 382,
  // placed 492 from the left and 24 from the top.
  int height = std::min(preferredHeight, usableHeight - kFrameRoom);
  int width = height * 9 / 16;
  // In an area too narrow for that height, the width leads: 450 usable gives 450 x 800.
  if (width > usableWidth) {
    width = usableWidth;
    height = width * 16 / 9;
  }
  // The minimum is applied last, so it wins over both the 9:16 shape and the usable area.
  placement.width = std::max(width, minWidth);
  placement.height = std::max(height, minHeight);
  // Centred in the usable area, the title bar kept on it.
  placement.x = usableX + std::max(0, (usableWidth - placement.width) / 2);
  placement.y = usableY + std::max(kFrameRoom / 2, (usableHeight - placement.height) / 2);
  return placement;
}

WindowPlacement WindowPlacement::Choose(const std::optional<WindowPlacement>& remembered, int preferredHeight,
                                        int minWidth, int minHeight) {
  SDL_Rect usable{};
  if (remembered && UsableBounds(remembered->display, usable)) {
    WindowPlacement placement = *remembered;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the display is smaller than the minimum.
    placement.width = std::clamp(placement.width, minWidth, std::max(minWidth, usable.w));
    placement.height = std::clamp(placement.height, minHeight, std::max(minHeight, usable.h));
    // Inside the usable area, so a display that shrank or moved never hides the window.
    placement.x = std::clamp(placement.x, usable.x, std::max(usable.x, usable.x + usable.w - placement.width));
    placement.y = std::clamp(placement.y, usable.y, std::max(usable.y, usable.y + usable.h - placement.height));
    return placement;
  }
  if (!UsableBounds(0, usable)) usable = {0, 0, 540, preferredHeight + kFrameRoom};
  return Fitted(0, usable.x, usable.y, usable.w, usable.h, preferredHeight, minWidth, minHeight);
}

std::optional<WindowPlacement> WindowPlacement::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  // With exceptions off, malformed text gives a discarded value, which the is_object test rejects.
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  WindowPlacement placement;
  for (auto [key, field] :
       {std::pair{"display", &placement.display}, std::pair{"x", &placement.x}, std::pair{"y", &placement.y},
        std::pair{"width", &placement.width}, std::pair{"height", &placement.height}}) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_number_integer()) return std::nullopt;
    const auto value = found->get<long long>();
    // Checked while still a long long, so the narrowing to int cannot overflow. Negative positions
    // pass, as a display can lie left of or above the main one.
    if (value < -100000 || value > 100000) return std::nullopt;
    *field = static_cast<int>(value);
  }
  if (placement.width <= 0 || placement.height <= 0 || placement.display < 0) return std::nullopt;
  return placement;
}

bool WindowPlacement::Save(const std::filesystem::path& file, std::string* error) const {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file);
  out << nlohmann::json{{"display", display}, {"x", x}, {"y", y}, {"width", width}, {"height", height}}.dump(2) << "\n";
  // A folder that could not be created shows up here too, as a stream that failed to open.
  if (!out) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace engine
