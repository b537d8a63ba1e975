/*
 * Publishes song progress by hand through the static event hub and checks what the displays in a
 * small scene make of it. SetUp only registers the scene's builder; Load builds it and runs one
 * frame, after which Publish reaches the components subscribed to the hub. Star icons and
 * particles are driven by direct calls instead. Because the hub outlives a scene, TearDown
 * replaces the scene and checks that the subscriptions made by it are gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/ui/UIImage.h"
#include "match/EventsProvider.h"
#include "progress/CheckIfProgressReached.h"
#include "progress/EffectTrigger.h"
#include "progress/GameProgress.h"
#include "progress/PlayerFeedback.h"
#include "progress/StarsController.h"

namespace {

// The in-match displays that follow the published song progress, in a scene of their own; the
// hub event is raised the way the rhythm walk does once per flight.
class ProgressDisplaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hub is shared by the whole process, so the count is compared with what it was before the
    // test, not with zero.
    subscribersBefore = EventsProvider::onGameProgress.Count();
    engine.RegisterScene("displays", [this](engine::Scene& s) {
      engine::GameObject& hud = s.CreateObject("hud");
      auto& image = s.CreateObject("bar", &hud.transform()).AddComponent<engine::UIImage>();
      image.SetFillAmount(0.7f);  // what the scene drew before the bar takes over
      hud.AddComponent<GameProgress>().progressBar = &image;

      auto& feedback = hud.AddComponent<PlayerFeedback>();
      feedback.ballEffects = &Inactive(s, "ballEffects");
      feedback.playerEffects = &Inactive(s, "playerEffects");

      auto& check = hud.AddComponent<CheckIfProgressReached>();
      // Read when the scene is built, so a test that wants another threshold has to set checkAt
      // before Load.
      check.onProgress = checkAt;
      // The counter lives in the fixture, not the scene, and so keeps counting across a reload.
      check.onCheckTrue.push_back([this] { ++checkFired; });

      auto& stars = s.CreateObject("stars").AddComponent<StarsController>();
      for (const char* name : {"star1", "star2", "star3"}) stars.activableStars.push_back(&Inactive(s, name));

      auto& effects = s.CreateObject("effects").AddComponent<EffectTrigger>();
      effects.firstStarParticle = &s.CreateObject("particle1");
      effects.secoundStarParticle = &s.CreateObject("particle2");
      effects.thirdStarParticle = &s.CreateObject("particle3");
    });
  }
  void TearDown() override {
    engine.RegisterScene("empty", [](engine::Scene&) {});
    engine.LoadSceneNow("empty");  // unsubscribes from the hub
    EXPECT_EQ(EventsProvider::onGameProgress.Count(), subscribersBefore);
  }
  void Load() {
    engine.LoadSceneNow("displays");
    // The displays get one frame to set themselves up before a test looks at them or publishes.
    engine.RunFrames(1);
  }
  static engine::GameObject& Inactive(engine::Scene& s, const char* name) {
    engine::GameObject& object = s.CreateObject(name);
    object.SetActive(false);
    return object;
  }
  static void Publish(float progress) { EventsProvider::onGameProgress.Raise(progress); }
  bool Active(const char* name) const { return engine.scene()->FindObject(name)->activeSelf(); }
  template <typename T>
  T& Find() const {
    return *engine.scene()->FindOne<T>();
  }

  std::size_t subscribersBefore = 0;
  float checkAt = 0.5f;
  int checkFired = 0;
  // Declared last, so it is destroyed first, while the counters the scene's callback refers to
  // still exist.
  engine::Engine engine;
};

TEST_F(ProgressDisplaysTest, TheBarStartsEmptyAndShowsEachPublishedProgress) {
  engine::LogCapture log;
  Load();
  // The scene drew the bar at 0.7; reading 0 before anything is published shows that the bar
  // resets itself.
  EXPECT_EQ(Find<engine::UIImage>().fillAmount(), 0.0f);
  Publish(0.25f);
  EXPECT_EQ(Find<engine::UIImage>().fillAmount(), 0.25f);
  EXPECT_EQ(Find<GameProgress>().currentProgress, 0.25f);
  // One line is logged for the starting value and one for the published value, in that order.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"0", "0.25"}));
}

TEST_F(ProgressDisplaysTest, EncouragementSwitchesOnAtFortyAndSeventyPercentEachOnce) {
  Load();
  struct Step {
    float progress;
    bool ball;
    bool player;
  };
  // Each effect switches on at its share exactly, not a hair later.
  const Step steps[] = {{0.35f, false, false}, {0.399f, false, false}, {0.4f, true, false}, {0.5f, true, false},
                        {0.699f, true, false}, {0.7f, true, true},     {0.8f, true, true}};
  for (const Step& step : steps) {
    Publish(step.progress);
    EXPECT_EQ(Active("ballEffects"), step.ball) << step.progress;
    EXPECT_EQ(Active("playerEffects"), step.player) << step.progress;
  }
  // Switched off by someone else, an effect stays off: each switches on once.
  engine.scene()->FindObject("ballEffects")->SetActive(false);
  // 0.9 is past the 0.4 threshold, so an effect that merely compared progress with its share would
  // come back on here.
  Publish(0.9f);
  EXPECT_FALSE(Active("ballEffects"));
}

TEST_F(ProgressDisplaysTest, ThreeQuartersFirstSwitchesOnBothEffectsInOneReport) {
  Load();
  // The first report skips the 0.4 step entirely; both thresholds must be tested in the same
  // report, not one per report.
  Publish(0.75f);
  EXPECT_TRUE(Active("ballEffects"));
  EXPECT_TRUE(Active("playerEffects"));
}

TEST_F(ProgressDisplaysTest, AProgressCheckFiresOnceWhenReached) {
  Load();
  Publish(0.49f);
  EXPECT_EQ(checkFired, 0);
  // Equality is enough to fire, and the higher report after it must not fire again.
  Publish(0.5f);
  Publish(0.8f);
  EXPECT_EQ(checkFired, 1);
  EXPECT_TRUE(Find<CheckIfProgressReached>().checkedT);
}

TEST_F(ProgressDisplaysTest, AProgressCheckAtZeroFiresOnTheFirstReportAndNeverAgainInThisScene) {
  checkAt = 0.0f;
  Load();
  EXPECT_EQ(checkFired, 0) << "nothing published yet";
  Publish(0.0f);
  Publish(0.1f);
  EXPECT_EQ(checkFired, 1);
  // Loading builds new components, so the check starts unfired and may fire once more, bringing
  // the fixture's total to 2.
  engine.LoadSceneNow("displays");  // a replay
  engine.RunFrames(1);
  Publish(0.0f);
  EXPECT_EQ(checkFired, 2);
}

TEST_F(ProgressDisplaysTest, StarIconsLightUpToTheCountAndNeverGoOut) {
  Load();
  auto& stars = Find<StarsController>();
  stars.UpdateStarsView(0);
  stars.UpdateStarsView(-1);
  EXPECT_FALSE(Active("star1"));
  stars.UpdateStarsView(3);
  // A lower count after a higher one leaves all three icons lit; counts of 0 and below light none.
  stars.UpdateStarsView(1);
  EXPECT_TRUE(Active("star1"));
  EXPECT_TRUE(Active("star2"));
  EXPECT_TRUE(Active("star3"));
}

TEST_F(ProgressDisplaysTest, StarParticlesStartOffAndSwitchOnOneByOne) {
  Load();
  // The builder leaves the particles active, so it is the trigger that switches them off when the
  // scene starts.
  EXPECT_FALSE(Active("particle1"));
  EXPECT_FALSE(Active("particle2"));
  EXPECT_FALSE(Active("particle3"));
  // The second is switched on before the first, which shows that an effect does not depend on the
  // ones before it.
  Find<EffectTrigger>().SecoundStarEffect();
  EXPECT_FALSE(Active("particle1"));
  EXPECT_TRUE(Active("particle2"));
  Find<EffectTrigger>().FirstStarEffect();
  Find<EffectTrigger>().ThirdStarEffect();
  EXPECT_TRUE(Active("particle1"));
  EXPECT_TRUE(Active("particle3"));
}

}  // namespace
