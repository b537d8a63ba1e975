/*
 * Logs the request even without a provider, and leaves the decision whether an ad appears to the
 * injected provider.
 */
#include "services/ShowInterstitialAd.h"

#include "engine/di/Injector.h"
#include "engine/base/Log.h"
#include "services/Ads.h"

void ShowInterstitialAd::OnAction() {
  engine::Log::Info("SHOWING INTERSTITIAL AD");
  if (currentAdsProvider) currentAdsProvider->ShowInterstitialIfAble();
}

void ShowInterstitialAd::Inject(engine::Injector& injector) {
  injector.Optional(currentAdsProvider, "currentAdsProvider");
}
