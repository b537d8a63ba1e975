// An action that asks the ad service to show a rewarded ad and logs when the reward comes.
// Main thread only.
#pragma once

#include "services/ActionScript.h"

class Ads;

class ShowRewardedAd : public ActionScript {
 public:
  void OnAction() override;
  void OnRewardedAdComplete();
  void Inject(engine::Injector& injector) override;

  Ads* currentAdsProvider = nullptr;
};
