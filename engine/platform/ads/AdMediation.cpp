/*
 * Simulates ads as two load slots and at most one running show, all driven by the frame. Each
 * OnAnimate counts down the loads, advances the show and then delivers the queued events. A load
 * that fills makes its slot Ready; Show takes the ad out of the slot and sets showing_; EndShow
 * clears showing_ and, after a rewarded video, starts the next load. Methods never call a listener
 * directly: they put events in queue_ and Deliver raises them. Init must have succeeded before
 * anything can load or show.
 */
#include "engine/platform/ads/AdMediation.h"

#include <sstream>

#include "engine/base/Log.h"

namespace engine {
namespace {

const char* YesNo(bool value) { return value ? "yes" : "no"; }

const char* FormatName(AdFormat format) {
  return format == AdFormat::RewardedVideo ? "rewarded video" : "interstitial";
}

}  // namespace

// Keeps the list by reference, as it is a member of this object, but the arguments by value, since
// callers pass temporaries such as an AdError. The listeners are looked up when the event is
// raised, so one removed in the meantime is not called.
template <typename... Args>
void AdMediation::Queue(const AdListenerList<Args...>& list, std::decay_t<Args>... args) {
  queue_.push_back([&list, args...] { list.Raise(args...); });
}

void AdMediation::Init(const std::string& appKey) {
  // Tested before the key, so a repeated call stays silent. A refused call leaves initialized_
  // false, and a later call with a key still works.
  if (initialized_) return;
  if (appKey.empty()) {
    Log::Warning("ADS: initialization refused: the app key is empty; no ads will fill");
    return;
  }
  initialized_ = true;
  Log::Info("ADS: initialized; loading a rewarded video");
  StartLoading(rewarded_);
}

void AdMediation::ValidateIntegration() const {
  // Each comparison adds 0 or 1, so an event with three listeners counts once. The totals 8 and 7
  // in the log lines are literals and must match the lists summed here.
  const std::size_t rewardedHeard = (onRewardedVideoAdOpened.Count() > 0) + (onRewardedVideoAdClicked.Count() > 0) +
                                    (onRewardedVideoAdClosed.Count() > 0) +
                                    (onRewardedVideoAvailabilityChanged.Count() > 0) +
                                    (onRewardedVideoAdStarted.Count() > 0) + (onRewardedVideoAdEnded.Count() > 0) +
                                    (onRewardedVideoAdRewarded.Count() > 0) + (onRewardedVideoAdShowFailed.Count() > 0);
  const std::size_t interstitialHeard = (onInterstitialAdReady.Count() > 0) + (onInterstitialAdLoadFailed.Count() > 0) +
                                        (onInterstitialAdShowSucceeded.Count() > 0) +
                                        (onInterstitialAdShowFailed.Count() > 0) +
                                        (onInterstitialAdClicked.Count() > 0) + (onInterstitialAdOpened.Count() > 0) +
                                        (onInterstitialAdClosed.Count() > 0);
  std::ostringstream network;
  network << "ADS:   network: fill after " << settings_.fillDelaySeconds << " s; interstitial "
          << settings_.interstitialSeconds << " s, fills " << YesNo(settings_.interstitialFill) << ", show fails "
          << YesNo(settings_.interstitialShowFails) << "; rewarded video " << settings_.rewardedSeconds << " s, fills "
          << YesNo(settings_.rewardedFill) << ", show fails " << YesNo(settings_.rewardedShowFails);
  Log::Info("ADS: integration check");
  Log::Info(std::string("ADS:   initialized: ") + YesNo(initialized_));
  Log::Info("ADS:   rewarded video events with a listener: " + std::to_string(rewardedHeard) + " of 8");
  Log::Info("ADS:   interstitial events with a listener: " + std::to_string(interstitialHeard) + " of 7");
  Log::Info(network.str());
}

void AdMediation::LoadInterstitial() {
  if (!initialized_) {
    // Answered with an event, so a caller that waits for ready or load failed gets one of them.
    Queue(onInterstitialAdLoadFailed, AdError{AdError::kNotInitialized, "ads are not initialized"});
    return;
  }
  // Show empties the slot as soon as its ad starts, so the next interstitial can already load
  // during the show.
  if (interstitial_.state != Slot::Empty) return;
  StartLoading(interstitial_);
}

void AdMediation::StartLoading(Slot& slot) {
  slot.state = Slot::Loading;
  slot.fillLeft = settings_.fillDelaySeconds;
}

// With a delay of 1.5 s and frames of 0.5 s, fillLeft goes 1.0, 0.5, 0.0 and the third frame
// settles the load. A delay of 0 is settled by the first frame that advances it, not inside
// StartLoading.
void AdMediation::AdvanceLoad(Slot& slot, AdFormat format, double seconds) {
  if (slot.state != Slot::Loading) return;
  slot.fillLeft -= seconds;
  if (slot.fillLeft > 0.0) return;
  const bool interstitial = format == AdFormat::Interstitial;
  const bool fills = interstitial ? settings_.interstitialFill : settings_.rewardedFill;
  // A rewarded video that does not fill goes back to Empty without an event.
  slot.state = fills ? Slot::Ready : Slot::Empty;
  if (interstitial && fills) Queue(onInterstitialAdReady);
  if (interstitial && !fills) Queue(onInterstitialAdLoadFailed, AdError{AdError::kNoFill, "no fill"});
  if (!interstitial && fills) Queue(onRewardedVideoAvailabilityChanged, true);
}

void AdMediation::ShowInterstitial(const std::string& placementName) {
  Show(AdFormat::Interstitial, placementName.empty() ? kDefaultInterstitialPlacement : placementName);
}

void AdMediation::ShowRewardedVideo(const std::string& placementName) {
  Show(AdFormat::RewardedVideo, placementName.empty() ? kDefaultRewardedPlacement : placementName);
}

// The first match wins, so the order decides the reported code: a second show during an ad gives
// kAlreadyShowing even though its slot may be empty too.
std::optional<AdError> AdMediation::ShowProblem(AdFormat format) const {
  const bool interstitial = format == AdFormat::Interstitial;
  if (!initialized_) return AdError{AdError::kNotInitialized, "ads are not initialized"};
  if (showing_) return AdError{AdError::kAlreadyShowing, "another ad is showing"};
  if ((interstitial ? interstitial_ : rewarded_).state != Slot::Ready)
    return AdError{AdError::kNotReady, std::string("no ") + FormatName(format) + " is ready"};
  if (interstitial ? settings_.interstitialShowFails : settings_.rewardedShowFails)
    return AdError{AdError::kShowFailed, "the network failed to show the ad"};
  return std::nullopt;
}

void AdMediation::Show(AdFormat format, const std::string& placementName) {
  const bool interstitial = format == AdFormat::Interstitial;
  std::optional<AdError> problem = ShowProblem(format);
  AdShow show{format, placementName, interstitial ? settings_.interstitialSeconds : settings_.rewardedSeconds, 0.0};
  // The presenter is asked only when nothing else prevents the show; without one the ad is
  // accepted. A Skip answer still starts the show, with its opened events, and the next unpaused
  // frame ends it.
  const AdAnswer answer = problem ? AdAnswer::Fail : presenter_ ? presenter_->Present(show) : AdAnswer::Accept;
  if (!problem && answer == AdAnswer::Fail) problem = AdError{AdError::kShowFailed, "the ad could not be shown"};
  if (problem) {
    Log::Info(std::string("ADS: ") + FormatName(format) + " show failed: " + problem->description);
    // Both lists have the same type, so the choice yields the member itself and not a copy that
    // would be gone by delivery.
    Queue(interstitial ? onInterstitialAdShowFailed : onRewardedVideoAdShowFailed, *problem);
    // The slot is left alone: an ad that was Ready stays Ready after a failed show and can be
    // tried again.
    return;
  }
  Log::Info(std::string("ADS: showing ") + FormatName(format) + " '" + placementName + "'");
  showing_ = show;
  skipRequested_ = answer == AdAnswer::Skip;
  if (interstitial) {
    interstitial_.state = Slot::Empty;
    Queue(onInterstitialAdOpened);
    Queue(onInterstitialAdShowSucceeded);
  } else {
    rewarded_.state = Slot::Empty;
    Queue(onRewardedVideoAvailabilityChanged, false);
    Queue(onRewardedVideoAdOpened);
    Queue(onRewardedVideoAdStarted);
  }
}

void AdMediation::Skip() {
  // Only a request, which AdvanceShow acts on in the next unpaused frame. A presenter can
  // therefore call Skip from its Update without the show ending underneath it.
  if (showing_) skipRequested_ = true;
}

void AdMediation::ReportClick() {
  if (!showing_) return;
  if (showing_->format == AdFormat::Interstitial)
    Queue(onInterstitialAdClicked);
  else
    Queue(onRewardedVideoAdClicked, RewardPlacement());
}

// Needs a running show: ReportClick checks for one, and EndShow calls this before it clears
// showing_.
AdPlacement AdMediation::RewardPlacement() const {
  return AdPlacement{showing_->placementName, settings_.rewardName, settings_.rewardAmount};
}

void AdMediation::AdvanceShow(double seconds) {
  if (!showing_) return;
  // Comes before the clock, so a skip wins even in the frame in which the ad would have run its
  // time, and no reward is paid.
  if (skipRequested_) return EndShow(false);
  showing_->elapsedSeconds += seconds;
  // At 7.9 of 8 s, a frame of 0.2 s makes 8.1 and ends the ad; the presenter gets Dismiss but no
  // Update in that frame.
  if (showing_->elapsedSeconds >= showing_->durationSeconds) return EndShow(true);
  if (presenter_) presenter_->Update(*showing_);
}

void AdMediation::EndShow(bool ranItsTime) {
  const AdShow show = *showing_;
  Log::Info(std::string("ADS: ") + FormatName(show.format) + (ranItsTime ? " ran its time" : " was skipped"));
  if (show.format == AdFormat::Interstitial) {
    Queue(onInterstitialAdClosed);
  } else {
    if (ranItsTime) {
      Queue(onRewardedVideoAdEnded);
      Queue(onRewardedVideoAdRewarded, RewardPlacement());
    }
    Queue(onRewardedVideoAdClosed);
    // The loads were already advanced this frame, so the new countdown begins with the next one.
    StartLoading(rewarded_);
  }
  // Reset together with the skip flag before Dismiss, so a presenter that asks finds no ad
  // showing, and a show started from there is not wiped out afterwards.
  showing_.reset();
  skipRequested_ = false;
  if (presenter_) presenter_->Dismiss();
}

void AdMediation::OnAnimate(double /*gameDelta*/, double realDelta) {
  if (!paused_) {
    AdvanceLoad(interstitial_, AdFormat::Interstitial, realDelta);
    AdvanceLoad(rewarded_, AdFormat::RewardedVideo, realDelta);
    AdvanceShow(realDelta);
  }
  // Runs while paused too, so events queued before or during the pause still arrive.
  Deliver();
}

void AdMediation::Deliver() {
  // Events queued by a listener wait for the next frame.
  const std::vector<std::function<void()>> due = std::exchange(queue_, {});
  // The batch was moved out of queue_, so a listener that queues more does not grow the vector
  // being walked.
  for (const auto& raise : due) raise();
}

// Must name every listener list of the class; one left out would keep its entry for an object that
// is gone.
void AdMediation::RemoveListenersOf(const void* object) {
  onRewardedVideoAdOpened.RemoveAllOf(object);
  onRewardedVideoAdClicked.RemoveAllOf(object);
  onRewardedVideoAdClosed.RemoveAllOf(object);
  onRewardedVideoAvailabilityChanged.RemoveAllOf(object);
  onRewardedVideoAdStarted.RemoveAllOf(object);
  onRewardedVideoAdEnded.RemoveAllOf(object);
  onRewardedVideoAdRewarded.RemoveAllOf(object);
  onRewardedVideoAdShowFailed.RemoveAllOf(object);
  onInterstitialAdReady.RemoveAllOf(object);
  onInterstitialAdLoadFailed.RemoveAllOf(object);
  onInterstitialAdShowSucceeded.RemoveAllOf(object);
  onInterstitialAdShowFailed.RemoveAllOf(object);
  onInterstitialAdClicked.RemoveAllOf(object);
  onInterstitialAdOpened.RemoveAllOf(object);
  onInterstitialAdClosed.RemoveAllOf(object);
}

}  // namespace engine
