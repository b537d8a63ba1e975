#include "scene/run/ScreenWatcher.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/base/Log.h"
#include "engine/ui/Canvas.h"

namespace {

// The ad's card and the settings panel go by their own object names.
std::string_view ObjectName(std::string_view screen) {
  if (screen == "ad") return "adOverlay";
  if (screen == "settings") return "settingsPanel";
  return screen;
}

}  // namespace

bool ScreenWatcher::IsScreen(std::string_view name) {
  return std::find(kScreens.begin(), kScreens.end(), name) != kScreens.end();
}

std::size_t ScreenWatcher::IndexOf(std::string_view name) {
  return static_cast<std::size_t>(std::find(kScreens.begin(), kScreens.end(), name) - kScreens.begin());
}

void ScreenWatcher::Watch(const engine::Scene& scene, double seconds) {
  std::array<bool, kScreens.size()> now{};
  for (const auto& object : scene.objects()) {
    if (object->transform().parent() || object->IsDestroyed() || !object->activeInHierarchy()) continue;
    // The name first: few root objects are screens, and finding a component costs more.
    for (std::size_t i = 0; i < kScreens.size(); ++i)
      if (object->name() == ObjectName(kScreens[i]) && object->GetComponent<engine::Canvas>()) now[i] = true;
  }
  for (std::size_t i = 0; i < kScreens.size(); ++i) {
    if (now[i] && !showing_[i]) {
      shown_.emplace_back(kScreens[i]);
      engine::Log::Info("SCREEN: " + shown_.back());
      if (!firstShownAt_[i]) firstShownAt_[i] = seconds;
    }
    showing_[i] = now[i];
  }
}

bool ScreenWatcher::Showing(std::string_view name) const {
  const std::size_t i = IndexOf(name);
  return i < kScreens.size() && showing_[i];
}

std::optional<double> ScreenWatcher::FirstShownAt(std::string_view name) const {
  const std::size_t i = IndexOf(name);
  return i < kScreens.size() ? firstShownAt_[i] : std::nullopt;
}
