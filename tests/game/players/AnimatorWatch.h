// Small helpers for the players' tests: what an animation controller was told, and raising a
// rally callback list the way the ball does.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/events/CallbackList.h"

namespace testing_players {

// How often `trigger` was set on `animator` (within its recent history).
inline int TriggerCount(const engine::AnimatorController& animator, const std::string& trigger) {
  const engine::AnimatorController::HistoryEntry wanted{engine::AnimatorController::HistoryEntry::Kind::TriggerSet,
                                                        trigger};
  return static_cast<int>(std::count(animator.history().begin(), animator.history().end(), wanted));
}

inline void Raise(engine::CallbackList<>& list) { list.Raise(); }

}  // namespace testing_players
