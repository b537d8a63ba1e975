#include "match/ContinueButton.h"

#include "engine/core/WeakRef.h"
#include "engine/di/Injector.h"
#include "engine/base/Log.h"
#include "match/EventsProvider.h"
#include "services/Ads.h"

void ContinueButton::Inject(engine::Injector& in) { in.Optional(adsProvider, "adsProvider"); }

void ContinueButton::OnContinueClicked() {
  engine::Log::Info("Continue button clicked");
  // The reward may come after this scene is gone (an ad outlives a reload): then it does nothing.
  if (adsProvider)
    adsProvider->ShowRewardedAdIfAble([self = engine::WeakRef<ContinueButton>(this)] {
      if (self) self->ContinueGame();
    });
  else
    ContinueGame();
}

void ContinueButton::ContinueGame() { EventsProvider::onGameContinueClicked.Raise(); }
