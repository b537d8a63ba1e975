// Raising the game's plain callback lists (the rally's, the match state's, progress checks'). A
// listener may register another while a list runs; the new one is heard from the next raise
// on. An empty list does nothing.
#pragma once

#include <functional>
#include <type_traits>
#include <vector>

template <typename... Args>
void RaiseAll(const std::vector<std::function<void(Args...)>>& list, std::type_identity_t<Args>... args) {
  if (list.empty()) return;
  const auto snapshot = list;
  for (const auto& callback : snapshot) callback(args...);
}
