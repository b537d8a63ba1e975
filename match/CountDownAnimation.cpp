/*
 * Mirrors the counter into the text: while enabled it listens to both of the countdown's number
 * events and writes the value each one carries.
 */
#include "match/CountDownAnimation.h"

#include <string>

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIText.h"
#include "match/CountDown.h"

void CountDownAnimation::OnEnable() {
  RB_ASSERT(myCountDown && text, "CountDownAnimation on '" + gameObject().name() + "' needs its countdown and text");
  myCountDown->onCountdownStart.Subscribe(this, &CountDownAnimation::OnCountDownStarted);
  myCountDown->onCountdown.Subscribe(this, &CountDownAnimation::OnCountDown);
}

void CountDownAnimation::OnDisable() {
  myCountDown->onCountdownStart.Unsubscribe(this, &CountDownAnimation::OnCountDownStarted);
  myCountDown->onCountdown.Unsubscribe(this, &CountDownAnimation::OnCountDown);
}

void CountDownAnimation::OnCountDownStarted(int value) { text->SetText(std::to_string(value)); }

// Arrives with the number already showing: once 5 has stood for its second, 5 is written again and
// the start event for 4 follows.
void CountDownAnimation::OnCountDown(int value) { text->SetText(std::to_string(value)); }
