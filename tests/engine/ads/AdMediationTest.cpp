/*
 * Drives an AdMediation layer inside an Engine in simulated frames and checks which events it
 * raises and in what order. A test sets the layer up through Make, asks for a load or a show, runs
 * frames and compares the words EventLog has gathered since the last Take. CountingPresenter plays
 * the part of the ad's screen and decides whether a show is accepted. Events come from a later
 * frame than the call that caused them, so the engine must run before the log is read. The last
 * two tests need no engine.
 */
#include "engine/platform/ads/AdMediation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/ads/AnswerPolicyPresenter.h"

namespace {

using engine::AdAnswer;
using engine::AdFormat;
using engine::AdMediation;
using engine::AdNetworkSettings;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr double kFrame = 1.0 / 60.0;

// Short times that the waits below are built around: 0.6 s passes the fill delay, 2.1 s an
// interstitial and 3.1 s a rewarded video. The fill and show-failure flags keep their defaults,
// under which ads fill and show.
AdNetworkSettings Settings() {
  AdNetworkSettings s;
  s.fillDelaySeconds = 0.5;
  s.interstitialSeconds = 2.0;
  s.rewardedSeconds = 3.0;
  s.rewardName = "Coins";
  s.rewardAmount = 5;
  return s;
}

// Writes down every event the layer delivers, as short words.
struct EventLog {
  std::vector<std::string> events;

  // Both formats share the words "opened", "closed" and "show failed", so a test shows one format
  // at a time to keep the log unambiguous.
  void Listen(AdMediation& ads) {
    ads.onRewardedVideoAdOpened.Add(this, &EventLog::Opened);
    ads.onRewardedVideoAdClicked.Add(this, &EventLog::Clicked);
    ads.onRewardedVideoAdClosed.Add(this, &EventLog::Closed);
    ads.onRewardedVideoAvailabilityChanged.Add(this, &EventLog::Availability);
    ads.onRewardedVideoAdStarted.Add(this, &EventLog::Started);
    ads.onRewardedVideoAdEnded.Add(this, &EventLog::Ended);
    ads.onRewardedVideoAdRewarded.Add(this, &EventLog::Rewarded);
    ads.onRewardedVideoAdShowFailed.Add(this, &EventLog::ShowFailed);
    ads.onInterstitialAdReady.Add(this, &EventLog::Ready);
    ads.onInterstitialAdLoadFailed.Add(this, &EventLog::LoadFailed);
    ads.onInterstitialAdShowSucceeded.Add(this, &EventLog::ShowSucceeded);
    ads.onInterstitialAdShowFailed.Add(this, &EventLog::ShowFailed);
    ads.onInterstitialAdClicked.Add(this, &EventLog::InterstitialClicked);
    ads.onInterstitialAdOpened.Add(this, &EventLog::Opened);
    ads.onInterstitialAdClosed.Add(this, &EventLog::Closed);
  }
  void Opened() { events.push_back("opened"); }
  void Clicked(const engine::AdPlacement& p) { events.push_back("clicked " + p.placementName); }
  void InterstitialClicked() { events.push_back("clicked"); }
  void Closed() { events.push_back("closed"); }
  void Availability(bool available) { events.push_back(available ? "available" : "unavailable"); }
  void Started() { events.push_back("started"); }
  void Ended() { events.push_back("ended"); }
  void Rewarded(const engine::AdPlacement& p) {
    events.push_back("rewarded " + p.placementName + " " + p.rewardName + " " + std::to_string(p.rewardAmount));
  }
  void ShowFailed(const engine::AdError& e) { events.push_back("show failed " + std::to_string(e.code)); }
  void Ready() { events.push_back("ready"); }
  void LoadFailed(const engine::AdError& e) { events.push_back("load failed " + std::to_string(e.code)); }
  void ShowSucceeded() { events.push_back("show succeeded"); }
  // Hands the words over and leaves the log empty, so each check sees just what came since the
  // previous one.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
};

// Counts the presenter's calls and answers as told.
struct CountingPresenter : engine::AdPresenter {
  AdAnswer answer = AdAnswer::Accept;
  int presented = 0, updates = 0, dismissed = 0;
  bool skipAtFirstUpdate = false;
  AdMediation* ads = nullptr;

  AdAnswer Present(const engine::AdShow&) override {
    ++presented;
    return answer;
  }
  void Update(const engine::AdShow&) override {
    ++updates;
    // The counter has just gone up, so 1 means the first call since it was last zeroed. ads must
    // be set by then; Make does that.
    if (skipAtFirstUpdate && updates == 1) ads->Skip();
  }
  void Dismiss() override { ++dismissed; }
};

class AdMediationTest : public ::testing::Test {
 protected:
  // Not done in SetUp, because a test may need other settings and the layer takes them when it is
  // added. The engine owns the layer; ads only points at it.
  AdMediation& Make(AdNetworkSettings settings = Settings()) {
    ads = &engine.AddSystem<AdMediation>(std::move(settings));
    ads->SetPresenter(&presenter);
    presenter.ads = ads;
    log.Listen(*ads);
    return *ads;
  }
  // Initializes and runs until the first rewarded video has filled.
  void InitAndFill() {
    ads->Init("key");
    engine.RunSeconds(0.6, kFrame);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    // Drops the "available" of the first fill, so the test starts with an empty log.
    log.Take();
  }

  // Declared before the engine, so it exists before the engine is made and outlives it.
  engine::LogCapture capture;
  engine::Engine engine;
  AdMediation* ads = nullptr;
  EventLog log;
  CountingPresenter presenter;
};

TEST_F(AdMediationTest, ARewardedVideoFillsRunsItsRealTimeAndReportsEachStepFromTheFrame) {
  Make();
  ads->Init("key");
  // 0.4 s falls short of the 0.5 s fill delay; the 0.2 s that follow bring the total to 0.6 s.
  engine.RunSeconds(0.4, kFrame);
  EXPECT_FALSE(ads->IsRewardedVideoAvailable()) << "fills only after the fill delay";
  engine.RunSeconds(0.2, kFrame);
  EXPECT_TRUE(ads->IsRewardedVideoAvailable());
  EXPECT_THAT(log.Take(), ElementsAre("available"));

  engine.time().SetTimeScale(0.0);  // a paused match still sees its ad end: ads run in real time
  ads->ShowRewardedVideo();
  EXPECT_TRUE(ads->IsShowing());
  EXPECT_THAT(log.events, IsEmpty()) << "nothing is raised inside the call that caused it";
  engine.RunFrames(1, kFrame);
  EXPECT_THAT(log.Take(), ElementsAre("unavailable", "opened", "started"));
  // With the one frame above this makes about 2.92 s of the 3 s video, so it is still showing; the
  // next 0.2 s carry it past its end.
  engine.RunSeconds(2.9, kFrame);
  EXPECT_TRUE(ads->IsShowing());
  EXPECT_THAT(log.events, IsEmpty());
  engine.RunSeconds(0.2, kFrame);
  EXPECT_FALSE(ads->IsShowing());
  EXPECT_THAT(log.Take(), ElementsAre("ended", "rewarded DefaultRewardedVideo Coins 5", "closed"));
  EXPECT_EQ(presenter.presented, 1);
  EXPECT_EQ(presenter.dismissed, 1);
  // About 180 frames fit into 3 s, so 100 is a loose lower bound that does not depend on the exact
  // count.
  EXPECT_GT(presenter.updates, 100);

  engine.RunSeconds(0.6, kFrame);
  EXPECT_THAT(log.Take(), ElementsAre("available")) << "the next rewarded video loads by itself";
}

// Each row builds its own engine, layer and presenter, so nothing loaded or shown in one row
// reaches the next. The fixture's own members stay unused here.
TEST_F(AdMediationTest, EveryWayARewardedShowCanGo) {
  struct Case {
    const char* name;
    AdAnswer answer;
    bool fills, showFails, initialize;
    std::vector<std::string> events;  // from the show until the ad's time is long over
  };
  // A show that fails raises its single error and no availability change. A skipped one loses
  // "ended" and the reward, but still closes and is followed by a new fill.
  const Case cases[] = {
      {"accepted",
       AdAnswer::Accept,
       true,
       false,
       true,
       {"unavailable", "opened", "started", "ended", "rewarded DefaultRewardedVideo Coins 5", "closed", "available"}},
      {"skipped", AdAnswer::Skip, true, false, true, {"unavailable", "opened", "started", "closed", "available"}},
      {"the presenter fails it", AdAnswer::Fail, true, false, true, {"show failed 526"}},
      {"the network fails it", AdAnswer::Accept, true, true, true, {"show failed 526"}},
      {"no fill", AdAnswer::Accept, false, false, true, {"show failed 520"}},
      {"never initialized", AdAnswer::Accept, true, false, false, {"show failed 501"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine fresh;
    AdNetworkSettings settings = Settings();
    settings.rewardedFill = c.fills;
    settings.rewardedShowFails = c.showFails;
    AdMediation& mediation = fresh.AddSystem<AdMediation>(settings);
    engine::AnswerPolicyPresenter policy(c.answer);
    mediation.SetPresenter(&policy);
    EventLog events;
    events.Listen(mediation);
    if (c.initialize) mediation.Init("key");
    // Twice the fill delay, so a video that can fill has done so; the Take below then drops what
    // was raised before the show.
    fresh.RunSeconds(1.0, kFrame);
    events.Take();
    mediation.ShowRewardedVideo();
    // Long enough for the 3 s video and the 0.5 s refill after it, which is why "available" ends
    // the accepted row.
    fresh.RunSeconds(4.0, kFrame);
    EXPECT_THAT(events.Take(), ElementsAreArray(c.events));
    EXPECT_FALSE(mediation.IsShowing());
  }
}

TEST_F(AdMediationTest, InterstitialsLoadOnRequestAndAreNotReloadedAfterAShow) {
  Make();
  ads->LoadInterstitial();
  engine.RunFrames(1, kFrame);
  EXPECT_THAT(log.Take(), ElementsAre("load failed 501")) << "before initialization";
  ads->Init("key");
  // Initializing starts the loading of a rewarded video but not of an interstitial, so there is
  // nothing to show yet.
  ads->ShowInterstitial();
  engine.RunFrames(1, kFrame);
  EXPECT_THAT(log.Take(), ElementsAre("show failed 520"));

  ads->LoadInterstitial();
  ads->LoadInterstitial();  // already loading: one answer
  engine.RunSeconds(0.6, kFrame);
  EXPECT_TRUE(ads->IsInterstitialReady());
  // The rewarded video began filling at Init, one frame before the interstitial was requested.
  // Both take 0.5 s, so "available" comes first, and the doubled request gives a single "ready".
  EXPECT_THAT(log.Take(), ElementsAre("available", "ready"));
  ads->ShowInterstitial();
  // Reported before a frame has run, yet the click is delivered after the events of the show
  // itself.
  ads->ReportClick();
  engine.RunSeconds(2.1, kFrame);
  EXPECT_THAT(log.Take(), ElementsAre("opened", "show succeeded", "clicked", "closed"));
  // Twice the fill delay: an interstitial that reloaded by itself would be ready by now.
  engine.RunSeconds(1.0, kFrame);
  EXPECT_FALSE(ads->IsInterstitialReady());
  EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(AdMediationTest, AnInterstitialWithNoFillReportsALoadFailure) {
  AdNetworkSettings settings = Settings();
  settings.interstitialFill = false;
  Make(settings);
  // Only the interstitial's fill is switched off, so the rewarded video still fills and the
  // helper's check holds.
  InitAndFill();
  ads->LoadInterstitial();
  engine.RunSeconds(0.6, kFrame);
  EXPECT_FALSE(ads->IsInterstitialReady());
  EXPECT_THAT(log.Take(), ElementsAre("load failed 509"));
}

TEST_F(AdMediationTest, RegisteringAListenerTwiceHasNoEffect) {
  Make();
  // Make has already registered the log once; a second entry would make the counts below 2 and
  // write the reward twice.
  log.Listen(*ads);  // the second time
  EXPECT_EQ(ads->onRewardedVideoAdRewarded.Count(), 1u);
  EXPECT_EQ(ads->onInterstitialAdClosed.Count(), 1u);
  InitAndFill();
  ads->ShowRewardedVideo();
  engine.RunSeconds(3.1, kFrame);
  EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "rewarded DefaultRewardedVideo Coins 5"), 1);
  // Takes the listening object and drops its handlers from the layer's events, whichever methods
  // were registered.
  ads->RemoveListenersOf(&log);
  EXPECT_EQ(ads->onRewardedVideoAdRewarded.Count(), 0u);
}

TEST_F(AdMediationTest, AnEventAListenerCausesComesAFrameLater) {
  Make();
  InitAndFill();
  struct ShowWhenReady {
    AdMediation* ads;
    std::vector<std::string>* log;
    void Ready() {
      ads->ShowInterstitial();
      log->push_back("show asked");
    }
  } listener{ads, &log.events};
  // Make registered the log before this listener, so "ready" is written before "show asked".
  ads->onInterstitialAdReady.Add(&listener, &ShowWhenReady::Ready);
  ads->LoadInterstitial();
  // Brings the load close to its fill; the loop then goes on frame by frame and stops in the very
  // frame that delivers "ready". Overrunning it would mix in the events of the show.
  engine.RunSeconds(0.5, kFrame);
  while (log.events.empty()) engine.RunFrames(1, kFrame);
  EXPECT_THAT(log.Take(), ElementsAre("ready", "show asked"));
  engine.RunFrames(1, kFrame);
  EXPECT_THAT(log.Take(), ElementsAre("opened", "show succeeded"));
  // The listener is a local variable, so it has to be taken off before it goes out of scope and
  // leaves the layer with a dangling pointer.
  ads->RemoveListenersOf(&listener);
}

TEST_F(AdMediationTest, TheShownAdStandsStillWhileTheAppIsPausedAndCanBeSkipped) {
  Make();
  InitAndFill();
  ads->ShowRewardedVideo();
  engine.RunSeconds(1.0, kFrame);
  ads->OnApplicationPause(true);
  engine.RunSeconds(10.0, kFrame);
  ASSERT_TRUE(ads->IsShowing());
  // One of the 3 seconds was played before the pause, so 2 are left despite the 10 s that passed.
  // The tolerance is a little more than one frame of about 0.017 s.
  EXPECT_NEAR(ads->CurrentShow()->SecondsLeft(), 2.0, 0.02);
  ads->OnApplicationPause(false);
  presenter.skipAtFirstUpdate = true;
  // The skip is tied to the first update, and the second already played has raised the counter.
  presenter.updates = 0;
  engine.RunFrames(2, kFrame);
  EXPECT_FALSE(ads->IsShowing());
  EXPECT_THAT(log.Take(), ElementsAre("unavailable", "opened", "started", "closed")) << "skipped: no reward";
}

TEST_F(AdMediationTest, AnEmptyAppKeyIsRefusedAndNothingFills) {
  Make();
  ads->Init("");
  engine.RunSeconds(1.0, kFrame);
  EXPECT_FALSE(ads->IsInitialized());
  EXPECT_FALSE(ads->IsRewardedVideoAvailable());
  EXPECT_TRUE(capture.Contains("ADS: initialization refused"));
}

TEST(AdNetworkSettingsTest, EveryMemberIsRequiredAndChecked) {
  // A valid record that the bad cases each spoil in one member, so a refusal can come from that
  // member alone. Whole numbers are accepted for the times in seconds.
  const nlohmann::json good = {
      {"fillDelaySeconds", 1.5},   {"interstitialSeconds", 5}, {"rewardedSeconds", 8},
      {"interstitialFill", true},  {"rewardedFill", false},    {"interstitialShowFails", false},
      {"rewardedShowFails", true}, {"rewardName", "Reward"},   {"rewardAmount", 2}};
  std::string error;
  const auto read = AdNetworkSettings::FromJson(good, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->fillDelaySeconds, 1.5);
  EXPECT_EQ(read->rewardedSeconds, 8.0);
  EXPECT_FALSE(read->rewardedFill);
  EXPECT_TRUE(read->rewardedShowFails);
  EXPECT_EQ(read->rewardAmount, 2);

  struct Case {
    const char* member;
    nlohmann::json value;  // null: left out
  };
  // One case for each way to be wrong: left out, negative, text for a number, a number for a flag,
  // a number for text, a fraction for a whole amount, and a negative amount.
  const Case bad[] = {{"fillDelaySeconds", nullptr}, {"fillDelaySeconds", -1.0}, {"rewardedSeconds", "8"},
                      {"rewardedFill", 1},           {"rewardName", 3},          {"rewardAmount", 1.5},
                      {"rewardAmount", -2}};
  for (const Case& c : bad) {
    SCOPED_TRACE(std::string(c.member) + " = " + c.value.dump());
    nlohmann::json json = good;
    if (c.value.is_null())
      json.erase(c.member);
    else
      json[c.member] = c.value;
    EXPECT_FALSE(AdNetworkSettings::FromJson(json, &error));
    // The message has to name the spoiled member in quotes, so that whoever edits the
    // configuration can find it.
    EXPECT_THAT(error, ::testing::HasSubstr(std::string("'") + c.member + "'"));
  }
}

TEST(AnswerPolicyPresenterTest, ParsesTheThreeAnswers) {
  using engine::AnswerPolicyPresenter;
  EXPECT_EQ(AnswerPolicyPresenter::ParseAnswer("accept"), AdAnswer::Accept);
  EXPECT_EQ(AnswerPolicyPresenter::ParseAnswer("skip"), AdAnswer::Skip);
  EXPECT_EQ(AnswerPolicyPresenter::ParseAnswer("fail"), AdAnswer::Fail);
  // Matching is case-sensitive, and an unknown word gives no answer instead of a default one.
  EXPECT_EQ(AnswerPolicyPresenter::ParseAnswer("Accept"), std::nullopt);
  EXPECT_EQ(AnswerPolicyPresenter::ParseAnswer(""), std::nullopt);
}

}  // namespace
