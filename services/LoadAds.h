// An action that asks the ad service to load its ads, logging the build's ad-mediation
// identifier first. Without an ad service only the log lines are written. Main thread only.
#pragma once

#include "services/ActionScript.h"

class Ads;

class LoadAds : public ActionScript {
 public:
  void OnAction() override;
  void Inject(engine::Injector& injector) override;

  Ads* currentAdsProvider = nullptr;
};
