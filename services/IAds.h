// The ad service as the game calls it: interstitial and rewarded video ads.
#pragma once

#include <functional>

class IAds {
 public:
  virtual ~IAds() = default;
  virtual void InitializeAds() = 0;
  virtual void ValidateMyIntegration() = 0;
  virtual bool CheckIfInterstitialReady() = 0;
  virtual bool CheckIfRewardedReady() = 0;
  virtual void LoadInterstitital() = 0;
  virtual void LoadRewardedAd() = 0;
  virtual void ShowInterstitialIfAble() = 0;
  // Runs `rewardedAction` once the player has earned the reward of a shown rewarded video.
  virtual void ShowRewardedAdIfAble(std::function<void()> rewardedAction) = 0;
  virtual void SendInfoAboutAppPause(bool isPaused) = 0;
  virtual void ReadyRewardedEventListeners() = 0;
  virtual void ReadyInterstitialEventListeners() = 0;
};
