/*
 * Listens to the static progress event only while enabled, and checkedT stays set when the
 * component is enabled again.
 */
#include "progress/CheckIfProgressReached.h"

#include "match/EventsProvider.h"

void CheckIfProgressReached::OnEnable() {
  EventsProvider::onGameProgress.Subscribe(this, &CheckIfProgressReached::OnProgress);
}

void CheckIfProgressReached::OnDisable() {
  EventsProvider::onGameProgress.Unsubscribe(this, &CheckIfProgressReached::OnProgress);
}

void CheckIfProgressReached::OnProgress(float progress) {
  // The negated comparison also rejects a NaN.
  if (!(progress >= onProgress) || checkedT) return;
  onCheckTrue.Raise();
  checkedT = true;
}
