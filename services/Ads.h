// The default ad service: it shows no ad, both readiness checks answer false, and no reward
// callback ever runs. Every reference to the ad service in the game has this type; the game
// ships IronsourceAds, which shows ads through our ad-mediation layer. Main thread only.
#pragma once

#include "services/IAds.h"
#include "services/Service.h"

class Ads : public Service, public IAds {
 public:
  void InitializeAds() override {}
  void ValidateMyIntegration() override {}
  void LoadInterstitital() override {}
  void LoadRewardedAd() override {}
  void ShowInterstitialIfAble() override {}
  void ShowRewardedAdIfAble(RewardedAction /*rewardedAction*/) override {}
  void SendInfoAboutAppPause(bool /*isPaused*/) override {}
  bool CheckIfInterstitialReady() override { return false; }
  bool CheckIfRewardedReady() override { return false; }
  void ReadyRewardedEventListeners() override {}
  void ReadyInterstitialEventListeners() override {}
};
