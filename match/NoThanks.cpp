/*
 * The button is hidden at creation and revealed by the countdown's onMinimalValueReached event,
 * heard only while this component is enabled; a press goes out as the onNoThanksClicked event, so
 * no reference to the offer's owner is needed.
 */
#include "match/NoThanks.h"

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "match/CountDown.h"
#include "match/EventsProvider.h"

void NoThanks::OnCreate() {
  RB_ASSERT(myCountDown && myButton, "NoThanks on '" + gameObject().name() + "' needs its countdown and button");
  if (myButton->activeSelf()) myButton->SetActive(false);
}

void NoThanks::OnEnable() { myCountDown->onMinimalValueReached.Subscribe(this, &NoThanks::ShowButton); }

void NoThanks::OnDisable() { myCountDown->onMinimalValueReached.Unsubscribe(this, &NoThanks::ShowButton); }

void NoThanks::ShowButton(int /*value*/) { myButton->SetActive(true); }

void NoThanks::NoThanksButtonClicked() {
  EventsProvider::onNoThanksClicked.Raise();
  engine::Log::Info("noThanksClicked");
}
