/*
 * Answers questions about screen names from the constant table kAll, keeping no state.
 */
#include "scene/ScreenNames.h"

#include <algorithm>

bool ScreenNames::IsScreen(std::string_view name) { return std::find(kAll.begin(), kAll.end(), name) != kAll.end(); }

std::string_view ScreenNames::ObjectName(std::string_view screen) {
  if (screen == kAd) return kAdObject;
  if (screen == kSettings) return kSettingsObject;
  // A name outside kAll also comes back unchanged, with no error.
  return screen;
}

std::string ScreenNames::Listed() {
  std::string out;
  for (std::size_t i = 0; i < kAll.size(); ++i) {
    // With nine names, i = 8 puts " or " before the last.
    if (i > 0) out += i + 1 == kAll.size() ? " or " : ", ";
    out += kAll[i];
  }
  return out;
}
