/*
 * Drives the ad card through a real engine and mediation layer, with scripted frames and presses.
 * The layer raises the reward and click events, which the fixture counts, while the overlay acts
 * as its presenter and builds the card as objects in the current scene. Showing() answers as soon
 * as an ad starts, but the card's objects come and go with the engine's frames, so tests run a
 * frame before they look one up by name.
 */
#include "scene/session/AdOverlay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputFrame.h"
#include "engine/base/Log.h"
#include "engine/platform/ads/AdMediation.h"
#include "engine/render/sdl/OffscreenTarget.h"
#include "engine/render/sdl/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"

namespace {

using engine::Color;
using engine::Vec2;

constexpr double kFrame = 1.0 / 60.0;

// An empty scene with the layer and the overlay as its presenter; the ad fills at once.
class AdOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AdNetworkSettings network;
    network.interstitialSeconds = 2.0;
    network.rewardedSeconds = 3.0;
    sdk = &engine.AddSystem<engine::AdMediation>(network);
    overlay = std::make_unique<AdOverlay>(engine, *sdk);
    sdk->SetPresenter(overlay.get());
    sdk->onRewardedVideoAdRewarded.Add(this, &AdOverlayTest::Rewarded);
    sdk->onRewardedVideoAdClicked.Add(this, &AdOverlayTest::Clicked);
    engine.RegisterScene("menu", [](engine::Scene& scene) { scene.CreateObject("menuRoot"); });
    engine.LoadSceneNow("menu");
    sdk->Init("key");
    engine.RunFrames(2, kFrame);
  }
  void Rewarded(const engine::AdPlacement&) { ++rewards; }
  void Clicked(const engine::AdPlacement&) { ++clicks; }

  engine::GameObject* Find(const char* name) const { return engine.scene()->FindObject(name); }
  std::string Countdown() const { return Find("adCountdown")->GetComponent<engine::UIText>()->text(); }
  Vec2 CentreOf(const char* name) const {
    return Find(name)->GetComponent<engine::RectTransform>()->canvasRect().center();
  }
  // One frame in which a press begins at `at` (canvas pixels on a 540 x 960 screen).
  void PressAt(const Vec2& at) {
    // The press and the release come in separate frames, so each call also moves time on by 2/60
    // s.
    engine::InputFrame press;
    press.pointerX = at.x;
    press.pointerY = at.y;
    press.pointerPressed = press.pointerDown = true;
    engine.Frame(kFrame, press);
    engine::InputFrame release = press.WithoutEdges();
    release.pointerPressed = false;
    release.pointerUp = true;
    engine.Frame(kFrame, release);
  }

  engine::LogCapture capture;
  engine::Engine engine;
  engine::AdMediation* sdk = nullptr;
  // Declared after the engine, so it is destroyed first, while the engine and the layer it was
  // built on still exist.
  std::unique_ptr<AdOverlay> overlay;
  int rewards = 0, clicks = 0;
};

TEST_F(AdOverlayTest, ARewardedVideoShowsACardWithACountdownAndGoesWhenItEnds) {
  sdk->ShowRewardedVideo();
  engine.RunFrames(1, kFrame);
  ASSERT_TRUE(overlay->Showing());
  ASSERT_NE(Find("adSkip"), nullptr);
  // The countdown rounds up: after one frame about 2.98 s are left, which reads 3, and after
  // another 1.5 s about 1.48 s, which reads 2.
  EXPECT_EQ(Countdown(), "Ends in 3");
  engine.RunSeconds(1.5, kFrame);
  EXPECT_EQ(Countdown(), "Ends in 2");
  engine.RunSeconds(1.6, kFrame);
  EXPECT_FALSE(overlay->Showing());
  EXPECT_EQ(rewards, 1);
  engine.RunFrames(1, kFrame);
  EXPECT_EQ(Find("adOverlay"), nullptr) << "the card is taken down";
}

TEST_F(AdOverlayTest, TheSkipControlForfeitsTheRewardAndACardPressIsAClick) {
  sdk->ShowRewardedVideo();
  engine.RunFrames(1, kFrame);
  PressAt(CentreOf("adTitle"));
  engine.RunFrames(1, kFrame);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(sdk->IsShowing());
  PressAt(CentreOf("adSkip"));
  engine.RunFrames(1, kFrame);
  EXPECT_FALSE(sdk->IsShowing());
  // Longer than the whole 3 s video, so a reward that the skip had only delayed would show up
  // here.
  engine.RunSeconds(4.0, kFrame);
  EXPECT_EQ(rewards, 0);
}

TEST_F(AdOverlayTest, ThePressThatAskedForTheAdIsNoPressOnTheCard) {
  // Where the skip control will be: a press there asks for the ad in the same frame.
  sdk->ShowRewardedVideo();
  engine.RunFrames(1, kFrame);
  const Vec2 skip = CentreOf("adSkip");
  // This first show only serves to find out where the skip control lies; skipping it leaves the
  // reward count at 0.
  sdk->Skip();
  engine.RunSeconds(1.0, kFrame);  // a new video fills at once

  struct ShowOnPress : engine::Component {
    engine::AdMediation* sdk = nullptr;
    void OnFrame() override {
      if (input().pointerDown()) sdk->ShowRewardedVideo();
    }
  };
  engine.scene()->CreateObject("button").AddComponent<ShowOnPress>().sdk = sdk;
  engine.RunFrames(1, kFrame);
  PressAt(skip);
  // Had the press that started the ad also hit the skip control, the ad would have ended at once
  // and the count would stay 0.
  engine.RunSeconds(3.2, kFrame);
  EXPECT_EQ(rewards, 1) << "the ad ran its time";
}

TEST_F(AdOverlayTest, PressesWhileTheCardShowsReachNothingBeneathIt) {
  // A control over the whole screen under the card, as a panel's or the play area's would be.
  engine::GameObject& canvas = engine.scene()->CreateObject("panel");
  canvas.AddComponent<engine::Canvas>(0);
  canvas.AddComponent<engine::RectTransform>(Vec2(0.5f), Vec2(0.0f), Vec2(540.0f, 960.0f));
  int pressed = 0;
  canvas.AddComponent<engine::UIButton>().onClick.Add(canvas, [&pressed](engine::GameObject&) { ++pressed; });
  sdk->ShowRewardedVideo();
  engine.RunFrames(1, kFrame);
  // One press lands on the veil near the corner, outside the card, and one on the card's body;
  // both must be stopped.
  for (const Vec2 at : {Vec2(20.0f, 20.0f), CentreOf("adBody")}) PressAt(at);
  EXPECT_EQ(pressed, 0);
  engine.RunSeconds(3.5, kFrame);
  ASSERT_FALSE(overlay->Showing());
  // Shows that the control does answer at this spot, so the earlier count of 0 comes from the
  // overlay.
  PressAt({20.0f, 20.0f});
  EXPECT_EQ(pressed, 1) << "once the card is gone the control answers again";
}

TEST_F(AdOverlayTest, AnInterstitialHasNoSkipAndAReloadBuildsTheCardAgain) {
  sdk->LoadInterstitial();
  engine.RunFrames(2, kFrame);
  sdk->ShowInterstitial();
  engine.RunFrames(1, kFrame);
  EXPECT_NE(Find("adCard"), nullptr);
  EXPECT_EQ(Find("adSkip"), nullptr);
  // The card's objects go with the old scene, but the overlay lives outside it and builds them
  // again in the next frame.
  engine.LoadSceneNow("menu");
  EXPECT_EQ(Find("adCard"), nullptr);
  engine.RunFrames(1, kFrame);
  EXPECT_NE(Find("adCard"), nullptr) << "still showing, so shown in the new scene";
  EXPECT_EQ(Countdown(), "Ends in 2");
}

TEST_F(AdOverlayTest, WithAPolicyThePolicyAnswersAndPressesAreIgnored) {
  struct Case {
    engine::AdAnswer answer;
    bool cardShown;
    int rewards;
  };
  const Case cases[] = {
      {engine::AdAnswer::Accept, true, 1}, {engine::AdAnswer::Skip, true, 0}, {engine::AdAnswer::Fail, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    AdOverlay headless(engine, *sdk, c.answer);
    sdk->SetPresenter(&headless);
    // Lets a new video fill after the previous case used up the last one.
    engine.RunSeconds(0.2, kFrame);
    rewards = 0;
    sdk->ShowRewardedVideo();
    EXPECT_EQ(headless.Showing(), c.cardShown);
    engine.RunFrames(1, kFrame);
    // The press must change nothing: Accept still earns its reward, and Skip goes without one by
    // its policy.
    if (headless.Showing()) PressAt(CentreOf("adSkip"));
    engine.RunSeconds(3.2, kFrame);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_FALSE(headless.Showing());
    // The layer holds a bare pointer to `headless`, which dies at the end of this pass.
    sdk->SetPresenter(overlay.get());
  }
}

TEST_F(AdOverlayTest, TheCardIsDrawnOverEverything) {
  sdk->ShowRewardedVideo();
  engine.RunFrames(1, kFrame);
  // Same size as the canvas, so canvas positions can be used unchanged as pixel positions.
  engine::OffscreenTarget target(540, 960);
  engine::Renderer renderer(target);
  renderer.Render(engine.scene());
  // With the variable set, the picture is also saved for viewing; the checks below don't depend on
  // it.
  if (const char* keep = std::getenv("RB_LOOK_DIR"))
    target.SavePng((std::filesystem::path(keep) / "look-ad-overlay.png").string());
  auto at = [&](const Vec2& p) { return target.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y)); };
  const Color veil = at({20.0f, 20.0f});
  const Color card = at(CentreOf("adCard") + Vec2(150.0f, 0.0f));
  const Color skip = at(CentreOf("adSkip") + Vec2(-120.0f, 0.0f));
  EXPECT_LT(veil.r + veil.g + veil.b, 0.4f) << "the screen behind the card is veiled";
  EXPECT_GT(card.b, card.r + 0.1f) << "the card is the HUD's blue ink";
  EXPECT_GT(skip.r, skip.b + 0.3f) << "the skip control is red";
}

}  // namespace
