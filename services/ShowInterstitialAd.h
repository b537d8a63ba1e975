// An action that asks the ad service to show an interstitial if one is ready. Main thread only.
#pragma once

#include "services/ActionScript.h"

class Ads;

class ShowInterstitialAd : public ActionScript {
 public:
  void OnAction() override;
  void Inject(engine::Injector& injector) override;

  Ads* currentAdsProvider = nullptr;
};
