// The tuning values a player feels in every rally (paddle travel, landing spread, the serve's
// wait, the music's lead, the flights' minimum durations), exactly as they ship, and the values
// a settings asset starts from. A changed number here changes the game; change it on purpose.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "rally/GameData.h"

namespace {

namespace fs = std::filesystem;
using Halvex::GameData;

TEST(TuningValuesTest, TheShippedValuesAndTheDefaultsAreTheOnesTheGameIsTunedFor) {
  std::string error;
  const auto shipped = GameData::Load(
      fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "assets" / "settings.json", &error);
  ASSERT_TRUE(shipped) << error;
  const GameData defaults;
  struct Case {
    const char* name;
    std::function<float(const GameData&)> value;
    float shipped;
    float byDefault;
  };
  const Case cases[] = {
      {"paddleSensitivity", [](auto& d) { return d.paddleSensitivity; }, 2.0f, 2.0f},
      {"paddleRange", [](auto& d) { return d.paddleRange; }, 3.3f, 3.3f},
      {"ballHitXRange", [](auto& d) { return d.ballHitXRange; }, 4.5f, 4.5f},
      {"serveDelay", [](auto& d) { return d.serveDelay; }, 1.5f, 1.5f},
      {"musicDelayAtStart", [](auto& d) { return d.musicDelayAtStart; }, 0.55f, 2.3f},
      {"useZepBinTimesteps", [](auto& d) { return d.useZepBinTimesteps ? 1.0f : 0.0f; }, 1.0f, 1.0f},
      {"godMode", [](auto& d) { return d.godMode ? 1.0f : 0.0f; }, 0.0f, 1.0f},
      {"sfx", [](auto& d) { return d.sfx ? 1.0f : 0.0f; }, 1.0f, 1.0f},
      {"toPlayer", [](auto& d) { return d.toPlayer; }, 0.62f, 0.0f},
      {"toFloorFromPlayer", [](auto& d) { return d.toFloorFromPlayer; }, 0.5f, 0.0f},
      {"toAI", [](auto& d) { return d.toAI; }, 0.62f, 0.0f},
      {"toFloorFromAi", [](auto& d) { return d.toFloorFromAi; }, 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value(*shipped), c.shipped) << c.name << " as shipped";
    EXPECT_EQ(c.value(defaults), c.byDefault) << c.name << " by default";
  }
}

}  // namespace
