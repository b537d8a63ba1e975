/*
 * Guards the font size for the constructor too, which sets text_ first so the warning can quote
 * it.
 */
#include "engine/ui/UIText.h"

#include <string>

#include "engine/base/Log.h"

namespace engine {

void UIText::SetFontSize(int pixels) {
  if (pixels < 1) {
    Log::Warning("UI: font size " + std::to_string(pixels) + " for text '" + text_ + "' is below 1, using 1");
    pixels = 1;
  }
  fontSize_ = pixels;
}

}  // namespace engine
