#include "progress/CheckIfProgressReached.h"

#include "match/EventsProvider.h"

void CheckIfProgressReached::OnEnable() {
  EventsProvider::onGameProgress.Subscribe(this, &CheckIfProgressReached::OnProgress);
}

void CheckIfProgressReached::OnDisable() {
  EventsProvider::onGameProgress.Unsubscribe(this, &CheckIfProgressReached::OnProgress);
}

void CheckIfProgressReached::OnProgress(float progress) {
  if (!(progress >= onProgress) || checkedT) return;
  // An action may rewire the list; the ones wired when the progress was reached all run.
  const std::vector<Action> actions = onCheckTrue;
  for (const Action& action : actions) action();
  checkedT = true;
}
