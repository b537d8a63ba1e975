// The default ad service: shows nothing, is never ready. The game's components hold the ad
// service as an Ads; the service the game ships with overrides every operation.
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
  void ShowRewardedAdIfAble(std::function<void()> /*rewardedAction*/) override {}
  void SendInfoAboutAppPause(bool /*isPaused*/) override {}
  bool CheckIfInterstitialReady() override { return false; }
  bool CheckIfRewardedReady() override { return false; }
  void ReadyRewardedEventListeners() override {}
  void ReadyInterstitialEventListeners() override {}
};
