#include "services/ShowRewardedAd.h"

#include "engine/core/WeakRef.h"
#include "engine/di/Injector.h"
#include "engine/base/Log.h"
#include "services/Ads.h"

void ShowRewardedAd::OnAction() {
  engine::Log::Info("SHOWING REWARDED AD");
  if (!currentAdsProvider) return;
  // The reward may come after a scene reload has destroyed this component: then nobody is told.
  currentAdsProvider->ShowRewardedAdIfAble([self = engine::WeakRef<ShowRewardedAd>(this)] {
    if (ShowRewardedAd* component = self.Get()) component->OnRewardedAdComplete();
  });
}

void ShowRewardedAd::OnRewardedAdComplete() { engine::Log::Info("REWARDED AD COMPLETE"); }

void ShowRewardedAd::Inject(engine::Injector& injector) { injector.Optional(currentAdsProvider, "currentAdsProvider"); }
