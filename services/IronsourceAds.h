// The game's ad service: interstitial and rewarded video ads through our ad-mediation layer
// (engine::AdMediation), which must outlive it. A rewarded ad stores the caller's callback
// just before it is shown and runs it when the layer reports the reward; an ad that cannot be
// shown drops the callback and sets about making the next attempt work (initializing or
// loading). Its log lines tell what it does. Main thread only: the layer delivers every event
// from the engine's frame.
#pragma once

#include <string>

#include "services/Ads.h"

namespace engine {
class AdMediation;
struct AdError;
struct AdPlacement;
}  // namespace engine

class IronsourceAds : public Ads {
 public:
  explicit IronsourceAds(engine::AdMediation& sdk) : sdk_(sdk) {}
  // Drops its listeners from the layer.
  ~IronsourceAds() override;
  IronsourceAds(const IronsourceAds&) = delete;
  IronsourceAds& operator=(const IronsourceAds&) = delete;

  // The reward callback of the latest rewarded ad actually shown; never cleared.
  RewardedAction rewardedAction;
  // The app key the layer is initialized with (from the ad configuration file).
  std::string andoirdIds;
  // Kept with the configuration; not read.
  std::string iosIds;

  void InitializeAds() override;
  void ValidateMyIntegration() override;
  void LoadInterstitital() override;
  void LoadRewardedAd() override;
  void ShowInterstitialIfAble() override;
  void ShowRewardedAdIfAble(RewardedAction newRewardedAction) override;
  void SendInfoAboutAppPause(bool isPaused) override;
  bool CheckIfInterstitialReady() override;
  bool CheckIfRewardedReady() override;
  void ReadyRewardedEventListeners() override;
  void ReadyInterstitialEventListeners() override;

  // The layer's events.
  void RewardedVideoAdOpenedEvent() {}
  void RewardedVideoAdClickedEvent(const engine::AdPlacement& /*obj*/) {}
  void RewardedVideoAdClosedEvent() {}
  void RewardedVideoAvailabilityChangedEvent(bool /*obj*/) {}
  void RewardedVideoAdStartedEvent() {}
  void RewardedVideoAdEndedEvent() {}
  void RewardedVideoAdRewardedEvent(const engine::AdPlacement& obj);
  void RewardedVideoAdShowFailedEvent(const engine::AdError& /*obj*/) {}
  void InterstitialAdLoadFailedEvent(const engine::AdError& /*obj*/) {}
  void InterstitialAdShowSucceededEvent() {}
  void InterstitialAdShowFailedEvent(const engine::AdError& /*obj*/) {}
  void InterstitialAdClickedEvent() {}
  void InterstitialAdOpenedEvent() {}
  void InterstitialAdClosedEvent() {}

  // False until the first InitializeAds of the launch; never set back.
  bool AdsInitialized() const { return adsInitialized; }

 private:
  // After the decision not to show: initialize when that never happened, else load.
  void RecoverFromNoShow(void (IronsourceAds::*load)());

  bool adsInitialized = false;
  engine::AdMediation& sdk_;
};
