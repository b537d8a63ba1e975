/*
 * Compares the screens active after a frame with those of the frame before and records each one
 * that newly appeared. The arrays are indexed by a screen's place in ScreenNames::kAll.
 */
#include "scene/run/ScreenWatcher.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/base/Log.h"
#include "engine/ui/Canvas.h"

// An unknown name gives kCount, one past the last index, which callers must test before indexing.
std::size_t ScreenWatcher::IndexOf(std::string_view name) {
  return static_cast<std::size_t>(std::find(ScreenNames::kAll.begin(), ScreenNames::kAll.end(), name) -
                                  ScreenNames::kAll.begin());
}

void ScreenWatcher::Watch(const engine::Scene& scene, double seconds) {
  std::array<bool, kCount> now{};
  for (const auto& object : scene.objects()) {
    if (object->transform().parent() || object->IsDestroyed() || !object->activeInHierarchy()) continue;
    // The name first: few root objects are screens, and finding a component costs more.
    for (std::size_t i = 0; i < kCount; ++i)
      if (object->name() == ScreenNames::ObjectName(ScreenNames::kAll[i]) && object->GetComponent<engine::Canvas>())
        now[i] = true;
  }
  for (std::size_t i = 0; i < kCount; ++i) {
    // Only the change from hidden to showing is recorded. A screen that returns is added to shown_
    // again but keeps its first time in firstShownAt_.
    if (now[i] && !showing_[i]) {
      shown_.emplace_back(ScreenNames::kAll[i]);
      engine::Log::Info("SCREEN: " + shown_.back());
      if (!firstShownAt_[i]) firstShownAt_[i] = seconds;
    }
    showing_[i] = now[i];
  }
}

bool ScreenWatcher::Showing(std::string_view name) const {
  const std::size_t i = IndexOf(name);
  return i < kCount && showing_[i];
}

std::optional<double> ScreenWatcher::FirstShownAt(std::string_view name) const {
  const std::size_t i = IndexOf(name);
  return i < kCount ? firstShownAt_[i] : std::nullopt;
}
