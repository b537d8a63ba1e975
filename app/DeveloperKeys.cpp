/*
 * Walks the shortcut list and clears each key in both the held and the pressed set, unless
 * developer mode is on.
 */
#include "app/DeveloperKeys.h"

#include <algorithm>

namespace app {

bool DeveloperKeys::IsShortcut(engine::Key key) {
  return std::find(kShortcuts.begin(), kShortcuts.end(), key) != kShortcuts.end();
}

void DeveloperKeys::Filter(engine::InputFrame& frame, bool developerMode) {
  if (developerMode) return;
  for (const engine::Key key : kShortcuts) {
    frame.keysHeld.Set(key, false);
    frame.keysDown.Set(key, false);
  }
}

}  // namespace app
