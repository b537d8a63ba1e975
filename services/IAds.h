// The ad service as the game calls it: interstitial and rewarded video ads. The continue offer
// and the unlocking of a locked song hand ShowRewardedAdIfAble a callback that runs when the
// player has earned the reward; nothing runs when no ad could be shown.
#pragma once

#include <functional>

class IAds {
 public:
  using RewardedAction = std::function<void()>;

  virtual ~IAds() = default;
  virtual void InitializeAds() = 0;
  virtual void ValidateMyIntegration() = 0;
  virtual bool CheckIfInterstitialReady() = 0;
  virtual bool CheckIfRewardedReady() = 0;
  virtual void LoadInterstitital() = 0;
  virtual void LoadRewardedAd() = 0;
  virtual void ShowInterstitialIfAble() = 0;
  virtual void ShowRewardedAdIfAble(RewardedAction rewardedAction) = 0;
  virtual void SendInfoAboutAppPause(bool isPaused) = 0;
  virtual void ReadyRewardedEventListeners() = 0;
  virtual void ReadyInterstitialEventListeners() = 0;
};
