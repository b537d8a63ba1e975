// Our ad-mediation layer: interstitial and rewarded video ads from a simulated ad network
// (AdNetworkSettings), with the operations and events an ad service builds on. Add it to the
// engine once per launch and keep it for the whole launch (ad state survives scene reloads):
//
//   auto& ads = engine.AddSystem<engine::AdMediation>(settings);
//   ads.SetPresenter(&overlay);                 // how a shown ad meets the player
//   ads.onRewardedVideoAdRewarded.Add(this, &MyAds::Rewarded);
//   ads.Init(appKey);                           // a rewarded video starts to load by itself
//   if (ads.IsRewardedVideoAvailable()) ads.ShowRewardedVideo();
//
// A shown rewarded video reports opened and started, then, when it has run its time, ended,
// rewarded and closed; skipped, it reports only closed; then the next one loads. An
// interstitial is loaded on request (ready, or load failed with no fill) and reports opened,
// show succeeded, then closed. Failures come as show-failed events.
//
// Threading: main thread only. No event is ever raised inside the call that caused it: every
// event is queued and delivered from the engine's frame (the animate step), in the order it
// happened; events caused by a listener come a frame later. Ads run in real time, so a game
// paused at time scale 0 still sees its ad end; while the app is paused (OnApplicationPause)
// loads and shown ads stand still.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/platform/ads/AdError.h"
#include "engine/platform/ads/AdListenerList.h"
#include "engine/platform/ads/AdNetworkSettings.h"
#include "engine/platform/ads/AdPlacement.h"
#include "engine/platform/ads/AdPresenter.h"
#include "engine/platform/ads/AdShow.h"

namespace engine {

class AdMediation : public EngineSystem {
 public:
  static inline const std::string kDefaultRewardedPlacement = "DefaultRewardedVideo";
  static inline const std::string kDefaultInterstitialPlacement = "DefaultInterstitial";

  explicit AdMediation(AdNetworkSettings settings) : settings_(std::move(settings)) {}

  // Starts the network with the app's key; a rewarded video then loads by itself. An empty key
  // is refused with a warning (ads stay unavailable); a later call changes nothing.
  void Init(const std::string& appKey);
  bool IsInitialized() const { return initialized_; }
  // Writes the layer's own diagnostic lines to the log: initialization, listeners, network.
  void ValidateIntegration() const;

  // Asks for an interstitial: ready or load failed after the fill delay. Ignored while one is
  // loading or ready.
  void LoadInterstitial();
  bool IsInterstitialReady() const { return interstitial_.state == Slot::Ready; }
  void ShowInterstitial(const std::string& placementName = "");
  bool IsRewardedVideoAvailable() const { return rewarded_.state == Slot::Ready; }
  void ShowRewardedVideo(const std::string& placementName = "");

  void OnApplicationPause(bool isPaused) { paused_ = isPaused; }
  bool IsAppPaused() const { return paused_; }

  // Null: every show is accepted and runs its time. The presenter must outlive its use here.
  void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }
  // Whether an ad is on the screen now, and which.
  bool IsShowing() const { return showing_.has_value(); }
  const AdShow* CurrentShow() const { return showing_ ? &*showing_ : nullptr; }
  // Ends the shown ad early at the next frame, without a reward.
  void Skip();
  // The player pressed the shown ad.
  void ReportClick();

  const AdNetworkSettings& settings() const { return settings_; }

  // Drops every listener `object` registered (before it goes away).
  void RemoveListenersOf(const void* object);

  AdListenerList<> onRewardedVideoAdOpened;
  AdListenerList<const AdPlacement&> onRewardedVideoAdClicked;
  AdListenerList<> onRewardedVideoAdClosed;
  AdListenerList<bool> onRewardedVideoAvailabilityChanged;
  AdListenerList<> onRewardedVideoAdStarted;
  AdListenerList<> onRewardedVideoAdEnded;
  AdListenerList<const AdPlacement&> onRewardedVideoAdRewarded;
  AdListenerList<const AdError&> onRewardedVideoAdShowFailed;
  AdListenerList<> onInterstitialAdReady;
  AdListenerList<const AdError&> onInterstitialAdLoadFailed;
  AdListenerList<> onInterstitialAdShowSucceeded;
  AdListenerList<const AdError&> onInterstitialAdShowFailed;
  AdListenerList<> onInterstitialAdClicked;
  AdListenerList<> onInterstitialAdOpened;
  AdListenerList<> onInterstitialAdClosed;

  // The frame's animate step: loads and the shown ad advance by the real delta, then the
  // queued events are delivered.
  void OnAnimate(double gameDelta, double realDelta) override;

 private:
  struct Slot {
    enum State { Empty, Loading, Ready } state = Empty;
    double fillLeft = 0.0;
  };

  void StartLoading(Slot& slot);
  void AdvanceLoad(Slot& slot, AdFormat format, double seconds);
  void Show(AdFormat format, const std::string& placementName);
  // Why a show cannot start now, or nothing.
  std::optional<AdError> ShowProblem(AdFormat format) const;
  void AdvanceShow(double seconds);
  void EndShow(bool ranItsTime);
  AdPlacement RewardPlacement() const;
  template <typename... Args>
  void Queue(const AdListenerList<Args...>& list, std::decay_t<Args>... args);
  void Deliver();

  AdNetworkSettings settings_;
  AdPresenter* presenter_ = nullptr;
  bool initialized_ = false;
  bool paused_ = false;
  Slot interstitial_;
  Slot rewarded_;
  std::optional<AdShow> showing_;
  bool skipRequested_ = false;
  std::vector<std::function<void()>> queue_;
};

}  // namespace engine
