/*
 * Shows ads through the mediation layer held in sdk_, and listens to its events. InitializeAds
 * starts the layer and registers the handlers; the show methods ask whether an ad is ready and
 * otherwise go through RecoverFromNoShow, which loads or initializes but does not retry the show.
 * A rewarded ad's callback waits in rewardedAction until the reward event runs it.
 */
#include "services/IronsourceAds.h"

#include "engine/base/Log.h"
#include "engine/platform/ads/AdMediation.h"
#include "services/BuildIds.h"

namespace {

using engine::Log;

constexpr const char* kNoRewardedLoad = "There is no need to load Ironsource rewarded ads. I take no action.";

}  // namespace

// The handlers were added with `this` as their owner; left registered, a later event would call
// into a destroyed object.
IronsourceAds::~IronsourceAds() { sdk_.RemoveListenersOf(this); }

void IronsourceAds::InitializeAds() {
  Log::Info(std::string("Initializing ADS. Are ads currently initialized?: ") + (adsInitialized ? "True" : "False"));
  sdk_.Init(andoirdIds);
  ReadyRewardedEventListeners();
  ReadyInterstitialEventListeners();
  adsInitialized = true;
}

void IronsourceAds::ValidateMyIntegration() { sdk_.ValidateIntegration(); }

bool IronsourceAds::CheckIfInterstitialReady() { return sdk_.IsInterstitialReady(); }

bool IronsourceAds::CheckIfRewardedReady() { return sdk_.IsRewardedVideoAvailable(); }

void IronsourceAds::LoadInterstitital() {
  // The identifier is only logged here; Init was given andoirdIds. Fetching it reads the file
  // again on each load while the calling thread waits.
  Log::Info("My Ironsource id: " + BuildIds::GetIronsourceId());
  sdk_.LoadInterstitial();
}

// Only logs, but gives RecoverFromNoShow a load step for rewarded ads with the same signature as
// the interstitial one.
void IronsourceAds::LoadRewardedAd() { Log::Info(kNoRewardedLoad); }

void IronsourceAds::ShowInterstitialIfAble() {
  if (CheckIfInterstitialReady()) {
    sdk_.ShowInterstitial();
    return;
  }
  Log::Info("I was not able to show Interstitial ad. Finding reaseon");
  RecoverFromNoShow(&IronsourceAds::LoadInterstitital);
}

void IronsourceAds::ShowRewardedAdIfAble(RewardedAction newRewardedAction) {
  if (CheckIfRewardedReady()) {
    // Stored before the show call, so that a reward event finds it in place. When no ad is ready,
    // the new action is neither stored nor run.
    rewardedAction = std::move(newRewardedAction);
    sdk_.ShowRewardedVideo();
    return;
  }
  Log::Info("I was not able to show an ad. Finding reaseon");
  RecoverFromNoShow(&IronsourceAds::LoadRewardedAd);
  LoadRewardedAd();
}

// `load` names the reload step for the kind of ad that was not ready. Before initialization it is
// not called: the first failed show initializes and sets adsInitialized, and a second one that
// still finds no ad reaches `load`.
void IronsourceAds::RecoverFromNoShow(void (IronsourceAds::*load)()) {
  if (adsInitialized) {
    Log::Info("REASON: Ad was not ready yet, or was not loaded. My next action is to reload an ad instance");
    (this->*load)();
  } else {
    Log::Info("REASON: Ads were not initialized. My next action is to initialize Ironsource ads");
    InitializeAds();
  }
}

void IronsourceAds::SendInfoAboutAppPause(bool isPaused) { sdk_.OnApplicationPause(isPaused); }

void IronsourceAds::ReadyRewardedEventListeners() {
  sdk_.onRewardedVideoAdOpened.Add(this, &IronsourceAds::RewardedVideoAdOpenedEvent);
  sdk_.onRewardedVideoAdClicked.Add(this, &IronsourceAds::RewardedVideoAdClickedEvent);
  sdk_.onRewardedVideoAdClosed.Add(this, &IronsourceAds::RewardedVideoAdClosedEvent);
  sdk_.onRewardedVideoAvailabilityChanged.Add(this, &IronsourceAds::RewardedVideoAvailabilityChangedEvent);
  sdk_.onRewardedVideoAdStarted.Add(this, &IronsourceAds::RewardedVideoAdStartedEvent);
  sdk_.onRewardedVideoAdEnded.Add(this, &IronsourceAds::RewardedVideoAdEndedEvent);
  sdk_.onRewardedVideoAdRewarded.Add(this, &IronsourceAds::RewardedVideoAdRewardedEvent);
  sdk_.onRewardedVideoAdShowFailed.Add(this, &IronsourceAds::RewardedVideoAdShowFailedEvent);
}

void IronsourceAds::ReadyInterstitialEventListeners() {
  sdk_.onInterstitialAdLoadFailed.Add(this, &IronsourceAds::InterstitialAdLoadFailedEvent);
  sdk_.onInterstitialAdShowSucceeded.Add(this, &IronsourceAds::InterstitialAdShowSucceededEvent);
  sdk_.onInterstitialAdShowFailed.Add(this, &IronsourceAds::InterstitialAdShowFailedEvent);
  sdk_.onInterstitialAdClicked.Add(this, &IronsourceAds::InterstitialAdClickedEvent);
  sdk_.onInterstitialAdOpened.Add(this, &IronsourceAds::InterstitialAdOpenedEvent);
  sdk_.onInterstitialAdClosed.Add(this, &IronsourceAds::InterstitialAdClosedEvent);
}

void IronsourceAds::RewardedVideoAdRewardedEvent(const engine::AdPlacement& /*obj*/) {
  // A copy: the callback may show the next rewarded ad, which replaces the stored one.
  const RewardedAction action = rewardedAction;
  // Calling an empty std::function throws, so a reward with no stored action is ignored.
  if (action) action();
}
