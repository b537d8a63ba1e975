/*
 * Deactivates the covered object if one is set and still active.
 */
#include "scene/builders/ScreenCover.h"

#include "engine/core/GameObject.h"

void ScreenCover::Hide() {
  if (covered && covered->activeSelf()) covered->SetActive(false);
}
