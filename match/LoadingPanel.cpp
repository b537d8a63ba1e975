/*
 * Subscribes on enable and drops the same handler on disable, so the hub keeps no handler of a
 * disabled panel.
 */
#include "match/LoadingPanel.h"

#include "engine/core/GameObject.h"
#include "match/EventsProvider.h"

void LoadingPanel::OnEnable() { EventsProvider::onHideLoadingScreen.Subscribe(this, &LoadingPanel::HideLoadingScreen); }

void LoadingPanel::OnDisable() {
  EventsProvider::onHideLoadingScreen.Unsubscribe(this, &LoadingPanel::HideLoadingScreen);
}

void LoadingPanel::HideLoadingScreen() { gameObject().SetActive(false); }
