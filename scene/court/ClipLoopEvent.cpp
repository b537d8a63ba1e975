/*
 * Rearms its one-shot callback when the controller's time runs backwards between two frames.
 */
#include "scene/court/ClipLoopEvent.h"

#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"

void ClipLoopEvent::OnFrame() {
  const auto* animator = gameObject().GetComponent<engine::AnimatorController>();
  if (!animator || !onReached) return;
  const double t = animator->normalizedTime();
  if (t < last_) fired_ = false;  // a state started from its beginning
  last_ = t;
  if (fired_ || t < loops) return;
  // Set before the call, so a callback that re-enters OnFrame cannot run twice.
  fired_ = true;
  onReached();
}
