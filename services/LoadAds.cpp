/*
 * Runs the load action on a provider that arrives by optional injection, asking for the
 * interstitial first and the rewarded ad second.
 */
#include "services/LoadAds.h"

#include "engine/di/Injector.h"
#include "engine/base/Log.h"
#include "services/Ads.h"
#include "services/BuildIds.h"

void LoadAds::OnAction() {
  engine::Log::Info(BuildIds::GetIronsourceId());
  engine::Log::Info("LOADING ADS");
  if (!currentAdsProvider) return;
  currentAdsProvider->LoadInterstitital();
  currentAdsProvider->LoadRewardedAd();
}

void LoadAds::Inject(engine::Injector& injector) { injector.Optional(currentAdsProvider, "currentAdsProvider"); }
