// Follows which of the game's screens (see ScreenNames) show, frame by frame, for the
// front-ends. Each time a screen comes into view its name is added to `shown`, so a run can
// report the screens in the order the player met them and take a picture of one a moment after
// it appeared; the log gets "SCREEN: <name>". A screen is its top-level canvas, active in the
// scene. Call Watch once after every frame, with the run's time. Main thread only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/ScreenNames.h"

namespace engine {
class Scene;
}

class ScreenWatcher {
 public:
  // Reads the screens of `scene` at run time `seconds`.
  void Watch(const engine::Scene& scene, double seconds);

  bool Showing(std::string_view name) const;
  // The run time at which `name` first came into view; nothing while it never has.
  std::optional<double> FirstShownAt(std::string_view name) const;
  // Every screen's coming into view, in order (a screen that shows again is listed again).
  const std::vector<std::string>& shown() const { return shown_; }

 private:
  static std::size_t IndexOf(std::string_view name);

  static constexpr std::size_t kCount = ScreenNames::kAll.size();

  std::array<bool, kCount> showing_{};
  std::array<std::optional<double>, kCount> firstShownAt_{};
  std::vector<std::string> shown_;
};
