/*
 * Listens to song progress while enabled and switches on two effects, each behind its own flag.
 * The flags are not cleared on enable, so disabling and enabling again repeats nothing.
 */
#include "progress/PlayerFeedback.h"

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "match/EventsProvider.h"

void PlayerFeedback::OnEnable() { EventsProvider::onGameProgress.Subscribe(this, &PlayerFeedback::OnGameProgress); }

void PlayerFeedback::OnDisable() { EventsProvider::onGameProgress.Unsubscribe(this, &PlayerFeedback::OnGameProgress); }

void PlayerFeedback::OnGameProgress(float progress) {
  // A first report of 0.75 passes this test and the next.
  if (progress >= kBallEffectAt && !effect1) {
    RB_ASSERT(ballEffects != nullptr, "PlayerFeedback.ballEffects not set on '" + gameObject().name() + "'");
    effect1 = true;
    ballEffects->SetActive(true);
  }
  if (progress >= kPlayerEffectAt && !effect2) {
    RB_ASSERT(playerEffects != nullptr, "PlayerFeedback.playerEffects not set on '" + gameObject().name() + "'");
    effect2 = true;
    playerEffects->SetActive(true);
  }
}
