// Small helpers for the players' tests: what an animation controller was told, and raising a
// rally callback list the way the ball does.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"

namespace testing_players {

// How often `trigger` was set on `animator` (within its recent history).
inline int TriggerCount(const engine::AnimatorController& animator, const std::string& trigger) {
  const engine::AnimatorController::HistoryEntry wanted{engine::AnimatorController::HistoryEntry::Kind::TriggerSet,
                                                         trigger};
  return static_cast<int>(std::count(animator.history().begin(), animator.history().end(), wanted));
}

// Raises a copy, as listeners may register more while the list runs.
inline void Raise(const std::vector<std::function<void()>>& list) {
  const std::vector<std::function<void()>> snapshot = list;
  for (const auto& callback : snapshot) callback();
}

}  // namespace testing_players
