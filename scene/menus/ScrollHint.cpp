#include "scene/menus/ScrollHint.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIScrollView.h"

void ScrollHint::OnLateFrame() {
  // Less than a pixel to go is nothing to scroll to.
  const bool more = scroll->MaxOffset() >= 1.0f;
  if (hint->activeSelf() != more) hint->SetActive(more);
}
