/*
 * Runs the ad service over a real mediation layer with a simulated network, and checks the route
 * from a request to its reward: initialize, wait for the fill, show, then run the stored callback.
 * Events arrive as the engine runs frames, so waits are chosen to outlast the delay or the ad in
 * question. Log lines are part of the checked behaviour, as they tell which path was taken. A
 * second fixture adds the scene components, which reach the services through the scene's injector,
 * and reloads the scene to check what outlives it.
 */
#include "services/IronsourceAds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/base/Log.h"
#include "engine/platform/ads/AdMediation.h"
#include "engine/platform/ads/AnswerPolicyPresenter.h"
#include "services/AnalyticsManager.h"
#include "services/ApplicationActions.h"
#include "services/BuildIds.h"
#include "services/LoadAds.h"
#include "services/ShowInterstitialAd.h"
#include "services/ShowRewardedAd.h"
#include "tests/game/data/DataTestFiles.h"

namespace {

using engine::AdAnswer;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr double kFrame = 1.0 / 60.0;
// These texts are compared with whole log lines, so they must match the service's wording letter
// for letter, odd spellings included.
const std::string kNoLoad = "There is no need to load Ironsource rewarded ads. I take no action.";
const std::string kNotReady =
    "REASON: Ad was not ready yet, or was not loaded. My next action is to reload an ad instance";
const std::string kNotInitialized = "REASON: Ads were not initialized. My next action is to initialize Ironsource ads";

engine::AdNetworkSettings Network() {
  engine::AdNetworkSettings s;
  // Waits in the tests are built on these times: 0.6 s covers a fill, 1.1 s an interstitial and
  // 2.1 s or more a rewarded video.
  s.fillDelaySeconds = 0.5;
  s.interstitialSeconds = 1.0;
  s.rewardedSeconds = 2.0;
  s.rewardName = "Reward";
  s.rewardAmount = 1;
  return s;
}

// The ad service on a real mediation layer in an engine whose frames deliver the events; the
// identifiers file lies in a streaming-assets folder of the test's own.
class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("StreamingAssets/MyIdsData.json", R"({"ironsourceAndroidId": "id-42"})");
    BuildIds::SetStreamingAssetsFolder(folder.path() / "StreamingAssets");
  }
  // Tests call this themselves, since some need no layer and others build their own per case;
  // until then `sdk` and `ads` are null.
  void Make(engine::AdNetworkSettings network = Network()) {
    sdk = &engine.AddSystem<engine::AdMediation>(network);
    sdk->SetPresenter(&policy);
    ads = std::make_unique<IronsourceAds>(*sdk);
    ads->andoirdIds = "app-key";
  }
  void InitializeAndFill() {
    ads->InitializeAds();
    // 0.6 s outlasts the 0.5 s fill delay. A failed assertion on the next line ends only this
    // helper; the calling test goes on.
    engine.RunSeconds(0.6, kFrame);
    ASSERT_TRUE(ads->CheckIfRewardedReady());
  }
  // Shows a rewarded ad whose reward appends `word`, and lets it run out.
  void ShowRewarded(const std::string& word) {
    // `word` is copied into the callback, because the service keeps the callback after this helper
    // has returned.
    ads->ShowRewardedAdIfAble([this, word] { rewards.push_back(word); });
    engine.RunSeconds(2.6, kFrame);
  }
  // The service's own lines, without the layer's tagged diagnostics.
  std::vector<std::string> ServiceLines() const {
    std::vector<std::string> lines;
    for (const auto& line : capture.Lines())
      if (!line.starts_with("ADS:")) lines.push_back(line);
    return lines;
  }

  datatest::TempFolder folder;
  engine::LogCapture capture;
  // Outlives the scenes, whose components listen to it.
  engine::Application application;
  engine::Engine engine;
  engine::AnswerPolicyPresenter policy;
  engine::AdMediation* sdk = nullptr;
  // Declared after the engine, so the service is destroyed while the layer it removes its handlers
  // from still exists.
  std::unique_ptr<IronsourceAds> ads;
  std::vector<std::string> rewards;
};

TEST_F(AdsTest, ARewardRunsTheCallbackOfItsOwnShowOnce) {
  Make();
  InitializeAndFill();
  ShowRewarded("first");
  EXPECT_THAT(rewards, ElementsAre("first"));
  engine.RunSeconds(0.6, kFrame);  // the next video fills
  ShowRewarded("second");
  EXPECT_THAT(rewards, ElementsAre("first", "second"));
  ads->RewardedVideoAdRewardedEvent({});  // a reward with no new show runs the stored one again
  EXPECT_THAT(rewards, ElementsAre("first", "second", "second"));
}

TEST_F(AdsTest, ARewardReportedBeforeAnyShowRunsNothing) {
  Make();
  ads->RewardedVideoAdRewardedEvent({});
  EXPECT_FALSE(ads->rewardedAction);
}

TEST_F(AdsTest, EveryPathOfARewardedAd) {
  struct Case {
    const char* name;
    AdAnswer answer;
    bool fills, showFails;
    bool rewarded;
  };
  // `fills` is true in each row, since the test asserts readiness before it shows; the rows differ
  // in the presenter's answer and in whether the network fails the show.
  const Case cases[] = {
      {"rewarded", AdAnswer::Accept, true, false, true},
      {"skipped", AdAnswer::Skip, true, false, false},
      {"show failed by the player's side", AdAnswer::Fail, true, false, false},
      {"show failed by the network", AdAnswer::Accept, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The network settings are handed over when the layer is created, so each case needs an engine
    // and a layer of its own.
    engine::Engine fresh;
    engine::AdNetworkSettings network = Network();
    network.rewardedFill = c.fills;
    network.rewardedShowFails = c.showFails;
    auto& mediation = fresh.AddSystem<engine::AdMediation>(network);
    engine::AnswerPolicyPresenter answer(c.answer);
    mediation.SetPresenter(&answer);
    IronsourceAds service(mediation);
    service.andoirdIds = "app-key";
    service.InitializeAds();
    fresh.RunSeconds(0.6, kFrame);
    ASSERT_TRUE(service.CheckIfRewardedReady());
    int runs = 0;
    service.ShowRewardedAdIfAble([&runs] { ++runs; });
    EXPECT_TRUE(service.rewardedAction) << "stored before the layer is asked to show";
    fresh.RunSeconds(3.0, kFrame);
    EXPECT_EQ(runs, c.rewarded ? 1 : 0);
  }
}

TEST_F(AdsTest, NotReadyDropsTheCallbackAndSaysWhy) {
  struct Case {
    const char* name;
    bool initializeFirst;
    bool fills;
    std::vector<std::string> lines;
  };
  // The first row asks with nothing initialized, so the request itself initializes the ads, which
  // adds the initializing line and leaves one no-load line. The other two are initialized already
  // and take the reload path, which logs the no-load line twice.
  const Case cases[] = {
      {"before any initialization",
       false,
       true,
       {"I was not able to show an ad. Finding reaseon", kNotInitialized,
        "Initializing ADS. Are ads currently initialized?: False", kNoLoad}},
      {"initialized, not filled yet",
       true,
       true,
       {"I was not able to show an ad. Finding reaseon", kNotReady, kNoLoad, kNoLoad}},
      {"no fill", true, false, {"I was not able to show an ad. Finding reaseon", kNotReady, kNoLoad, kNoLoad}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine fresh;
    engine::AdNetworkSettings network = Network();
    network.rewardedFill = c.fills;
    auto& mediation = fresh.AddSystem<engine::AdMediation>(network);
    IronsourceAds service(mediation);
    service.andoirdIds = "app-key";
    if (c.initializeFirst) service.InitializeAds();
    // Twice the fill delay, so the missing ad is a refused fill and not an early request; the
    // middle row instead asks before any frame has run.
    if (!c.fills) fresh.RunSeconds(1.0, kFrame);
    capture.Clear();
    int runs = 0;
    service.ShowRewardedAdIfAble([&runs] { ++runs; });
    EXPECT_THAT(ServiceLines(), ElementsAreArray(c.lines));
    EXPECT_FALSE(service.rewardedAction) << "the callback is dropped, not stored";
    EXPECT_TRUE(service.AdsInitialized());
    EXPECT_TRUE(mediation.IsInitialized());
    // Longer than a 0.5 s fill and a 2 s video together, so a callback kept for a late show would
    // have run by now.
    fresh.RunSeconds(3.0, kFrame);
    EXPECT_EQ(runs, 0);
  }
}

TEST_F(AdsTest, AnInterstitialNotReadyIsLoadedOrTheAdsInitialized) {
  Make();
  // Three requests walk through the states: the first finds nothing initialized and starts that,
  // the second, with no frame in between, finds no ad and loads one, and the third comes after the
  // fill and shows it.
  ads->ShowInterstitialIfAble();
  EXPECT_THAT(ServiceLines(), ElementsAre("I was not able to show Interstitial ad. Finding reaseon", kNotInitialized,
                                          "Initializing ADS. Are ads currently initialized?: False"));
  capture.Clear();
  ads->ShowInterstitialIfAble();
  EXPECT_THAT(ServiceLines(),
              ElementsAre("I was not able to show Interstitial ad. Finding reaseon", kNotReady,
                          R"(CHECKING STRING: {"ironsourceAndroidId": "id-42"})", "My Ironsource id: id-42"));
  engine.RunSeconds(0.6, kFrame);
  ASSERT_TRUE(ads->CheckIfInterstitialReady());
  ads->ShowInterstitialIfAble();
  EXPECT_TRUE(sdk->IsShowing());
}

TEST_F(AdsTest, InitializingTwiceRegistersEachHandlerOnce) {
  Make();
  ads->InitializeAds();
  ads->InitializeAds();
  EXPECT_TRUE(capture.Contains("Initializing ADS. Are ads currently initialized?: False"));
  EXPECT_EQ(capture.Count("Initializing ADS. Are ads currently initialized?: True"), 1);
  // One handler per event matters because a second registration would run the reward callback
  // twice for one video.
  for (std::size_t count : {sdk->onRewardedVideoAdOpened.Count(), sdk->onRewardedVideoAdClicked.Count(),
                            sdk->onRewardedVideoAdClosed.Count(), sdk->onRewardedVideoAvailabilityChanged.Count(),
                            sdk->onRewardedVideoAdStarted.Count(), sdk->onRewardedVideoAdEnded.Count(),
                            sdk->onRewardedVideoAdRewarded.Count(), sdk->onRewardedVideoAdShowFailed.Count(),
                            sdk->onInterstitialAdLoadFailed.Count(), sdk->onInterstitialAdShowSucceeded.Count(),
                            sdk->onInterstitialAdShowFailed.Count(), sdk->onInterstitialAdClicked.Count(),
                            sdk->onInterstitialAdOpened.Count(), sdk->onInterstitialAdClosed.Count()})
    EXPECT_EQ(count, 1u);
  engine.RunSeconds(0.6, kFrame);
  ShowRewarded("once");
  EXPECT_THAT(rewards, ElementsAre("once"));
}

TEST_F(AdsTest, TheBaseServiceShowsNothingAndRunsNoCallback) {
  Ads none;
  int runs = 0;
  none.InitializeAds();
  none.ShowRewardedAdIfAble([&runs] { ++runs; });
  none.ShowInterstitialIfAble();
  EXPECT_FALSE(none.CheckIfRewardedReady());
  EXPECT_FALSE(none.CheckIfInterstitialReady());
  EXPECT_EQ(runs, 0);
}

TEST_F(AdsTest, TheServiceGoesAwayWithoutLeavingItsHandlersBehind) {
  Make();
  ads->InitializeAds();
  // Destroying the service must remove its handlers, as the layer lives on in the engine and would
  // otherwise call into a dead object.
  ads.reset();
  EXPECT_EQ(sdk->onRewardedVideoAdRewarded.Count(), 0u);
  engine.RunSeconds(3.0, kFrame);  // availability events find nobody
}

// ---------------------------------------------------------------------------------------------
// The scene components that start the services and trigger ads.

struct CountingAnalytics : AnalyticsManager {
  int initialized = 0;
  void Initialize() override { ++initialized; }
};

class AdComponentsTest : public AdsTest {
 protected:
  // Loads a scene holding the four components; the services are bound only when given.
  void LoadScene(Ads* service, AnalyticsManager* analyticsService) {
    // The builder runs again on each load of the scene, so it captures the service pointers by
    // value and sets the component pointers anew; they would otherwise refer to the previous
    // scene's objects.
    engine.RegisterScene("ads", [=, this](engine::Scene& scene) {
      auto& object = scene.CreateObject("services");
      actions = &object.AddComponent<ApplicationActions>(&application);
      loadAds = &object.AddComponent<LoadAds>();
      showInterstitial = &object.AddComponent<ShowInterstitialAd>();
      showRewarded = &object.AddComponent<ShowRewardedAd>();
      if (service) scene.injector().BindInstance<Ads>(service);
      if (analyticsService) scene.injector().BindInstance<AnalyticsManager>(analyticsService);
    });
    // Starts from a rate other than 60, so that a later 60 proves that the scene's start set it.
    engine.time().SetTargetFrameRate(30);
    engine.LoadSceneNow("ads");
    engine.RunFrames(1, kFrame);
  }

  CountingAnalytics analytics;
  ApplicationActions* actions = nullptr;
  LoadAds* loadAds = nullptr;
  ShowInterstitialAd* showInterstitial = nullptr;
  ShowRewardedAd* showRewarded = nullptr;
};

TEST_F(AdComponentsTest, TheSceneStartSetsTheFrameRateAndInitializesAnalyticsThenAds) {
  Make();
  LoadScene(ads.get(), &analytics);
  EXPECT_EQ(engine.time().targetFrameRate(), 60);
  EXPECT_EQ(analytics.initialized, 1);
  EXPECT_TRUE(ads->AdsInitialized());
  engine.LoadSceneNow("ads");  // a reload starts them again
  engine.RunFrames(1, kFrame);
  EXPECT_EQ(analytics.initialized, 2);
  EXPECT_TRUE(capture.Contains("Initializing ADS. Are ads currently initialized?: True"));
}

TEST_F(AdComponentsTest, ThePauseOfTheAppReachesTheAdLayer) {
  Make();
  LoadScene(ads.get(), &analytics);
  application.NotifyPause(true);
  EXPECT_TRUE(sdk->IsAppPaused());
  application.NotifyPause(false);
  EXPECT_FALSE(sdk->IsAppPaused());
}

TEST_F(AdComponentsTest, TheActionsUseTheAdServiceAndLogTheirLines) {
  Make();
  LoadScene(ads.get(), &analytics);
  engine.RunSeconds(0.6, kFrame);
  capture.Clear();
  loadAds->OnAction();
  // The file is read twice, once for the action's own line with the bare id and once by the
  // service as it loads the interstitial; the rewarded video needs no request, hence the last
  // line.
  EXPECT_THAT(ServiceLines(),
              ElementsAre(R"(CHECKING STRING: {"ironsourceAndroidId": "id-42"})", "id-42", "LOADING ADS",
                          R"(CHECKING STRING: {"ironsourceAndroidId": "id-42"})", "My Ironsource id: id-42", kNoLoad));
  engine.RunSeconds(0.6, kFrame);
  showInterstitial->OnAction();
  EXPECT_TRUE(sdk->IsShowing());
  engine.RunSeconds(1.1, kFrame);

  capture.Clear();
  showRewarded->OnAction();
  engine.RunSeconds(2.1, kFrame);
  EXPECT_THAT(ServiceLines(), ElementsAre("SHOWING REWARDED AD", "REWARDED AD COMPLETE"));
}

TEST_F(AdComponentsTest, WithoutServicesTheActionsOnlyLog) {
  LoadScene(nullptr, nullptr);
  EXPECT_EQ(engine.time().targetFrameRate(), 60);
  // With no service bound, each action still writes its own lines, and the pause adds none. The
  // log isn't cleared first, so this also shows that a scene start without services writes no such
  // line.
  loadAds->OnAction();
  showInterstitial->OnAction();
  showRewarded->OnAction();
  actions->OnApplicationPause(true);
  EXPECT_THAT(ServiceLines(), ElementsAre(R"(CHECKING STRING: {"ironsourceAndroidId": "id-42"})", "id-42",
                                          "LOADING ADS", "SHOWING INTERSTITIAL AD", "SHOWING REWARDED AD"));
}

TEST_F(AdComponentsTest, ARewardAfterTheSceneWasReloadedTellsNobody) {
  Make();
  LoadScene(ads.get(), nullptr);
  engine.RunSeconds(0.6, kFrame);
  showRewarded->OnAction();
  engine.LoadSceneNow("ads");  // the component that asked is gone
  // The ad goes on across the reload and pays out after 2 s, when its callback may no longer touch
  // the component that asked.
  engine.RunSeconds(2.6, kFrame);
  EXPECT_FALSE(capture.Contains("REWARDED AD COMPLETE"));
}

}  // namespace
