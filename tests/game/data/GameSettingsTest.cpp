/*
 * Tests the settings component, which works on a GameData it only points to: it looks up flight
 * minimums there, flips flags there and shows an indicator object for a flag that is off. Because
 * the data lives outside the component, a toggle survives a scene reload although the component
 * itself is replaced. The tests therefore declare the data before the engine or settings that
 * point to it.
 */
#include "rally/GameSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

TEST(GameSettingsTest, EachDestinationHasItsFlightMinimumAndTheOthersNone) {
  Halvex::GameData data;
  // Four different values, so a target mapped to the wrong member shows.
  data.toAI = 1.1f;
  data.toFloorFromAi = 1.2f;
  data.toFloorFromPlayer = 1.5f;
  data.toPlayer = 2.0f;
  GameSettings settings;
  settings.gameData = &data;
  struct Case {
    DestinationTargets target;
    float seconds;
  };
  // The last row passes the bare number 11 and expects zero as well, like the targets that have no
  // minimum of their own.
  const Case cases[] = {
      {DestinationTargets::AI, 1.1f},
      {DestinationTargets::FromAIMiddle, 1.2f},
      {DestinationTargets::FromPlayerMiddle, 1.5f},
      {DestinationTargets::Player, 2.0f},
      {DestinationTargets::MissShotAI, 0.0f},
      {DestinationTargets::MissShotPlayer, 0.0f},
      {DestinationTargets::SuperShot, 0.0f},
      {static_cast<DestinationTargets>(11), 0.0f},
  };
  // Exact comparison is fine here: the stored float is handed back without arithmetic.
  for (const auto& c : cases)
    EXPECT_EQ(settings.GetBallAnimationTime(c.target), c.seconds) << static_cast<int>(c.target);
}

// The indicator is shown while its flag is off; two presses return flag and indicator.
TEST(GameSettingsTest, TogglesFlipTheirFlagAndShowTheIndicatorOnlyWhileOff) {
  // Pointers to members let one loop drive both toggles; a new toggle needs only a row.
  struct Case {
    const char* what;
    void (GameSettings::*press)();
    bool Halvex::GameData::*flag;
    engine::GameObject* GameSettings::*indicator;
  };
  const Case cases[] = {
      {"god mode", &GameSettings::SetGodMode, &Halvex::GameData::godMode, &GameSettings::godModeButton},
      {"sound effects", &GameSettings::OffSFX, &Halvex::GameData::sfx, &GameSettings::sfxModeButton},
  };
  engine::Engine engine;
  engine.RegisterScene("t", [](engine::Scene& s) { s.CreateObject("indicator").SetActive(false); });
  engine.LoadSceneNow("t");
  engine::GameObject* indicator = engine.scene()->FindObject("indicator");
  ASSERT_NE(indicator, nullptr);
  for (const auto& c : cases) {
    Halvex::GameData data;
    // Flag on and indicator hidden is set explicitly, so a row depends neither on defaults nor on
    // the row before it.
    data.*c.flag = true;
    indicator->SetActive(false);
    GameSettings settings;
    settings.gameData = &data;
    settings.*c.indicator = indicator;
    (settings.*c.press)();
    EXPECT_FALSE(data.*c.flag) << c.what;
    EXPECT_TRUE(indicator->activeSelf()) << c.what;
    (settings.*c.press)();
    EXPECT_TRUE(data.*c.flag) << c.what;
    EXPECT_FALSE(indicator->activeSelf()) << c.what;
  }
  // This part does rest on a default: godMode starts out true, so one press has to leave it false.
  Halvex::GameData data;
  GameSettings noIndicator;
  noIndicator.gameData = &data;
  noIndicator.SetGodMode();  // an indicator is optional
  EXPECT_FALSE(data.godMode);
}

TEST(GameSettingsTest, InstanceFollowsSceneReloadsAndTogglesOutlastThem) {
  Halvex::GameData data;  // the loaded asset: it outlives the scenes
  engine::Engine engine;
  // The function runs at each load of the scene, so each new component is wired to the same data.
  engine.RegisterScene(
      "match", [&](engine::Scene& s) { s.CreateObject("settings").AddComponent<GameSettings>().gameData = &data; });
  engine.RegisterScene("empty", [](engine::Scene& s) { s.CreateObject("nothing"); });

  engine.LoadSceneNow("match");
  GameSettings* first = GameSettings::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, engine.scene()->FindFirst<GameSettings>());
  EXPECT_EQ(GameSettings::Instance(), first);
  first->SetGodMode();
  // Read now, because the next load replaces the scene that owns this component.
  const bool afterToggle = first->GetGodMode();

  engine.LoadSceneNow("match");
  GameSettings* second = GameSettings::Instance();
  ASSERT_NE(second, nullptr);
  // Compared with what the current scene holds and not with the first pointer, whose address a new
  // component may happen to reuse.
  EXPECT_EQ(second, engine.scene()->FindFirst<GameSettings>());
  EXPECT_EQ(second->GetGodMode(), afterToggle);

  engine.LoadSceneNow("empty");
  EXPECT_EQ(GameSettings::Instance(), nullptr);
}

}  // namespace
