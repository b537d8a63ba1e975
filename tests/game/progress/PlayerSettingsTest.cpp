#include "progress/PlayerSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every step of the volume is the same change in loudness, down to silence at 0 %.
TEST(PlayerSettings, EachVolumeStepIsTheSameNumberOfDecibelsAndZeroIsSilent) {
  EXPECT_EQ(PlayerSettings::VolumeGain(100), 1.0f);
  EXPECT_EQ(PlayerSettings::VolumeGain(0), 0.0f);
  for (int percent = PlayerSettings::kVolumeStep; percent < 100; percent += PlayerSettings::kVolumeStep) {
    const double step = 20.0 * std::log10(PlayerSettings::VolumeGain(percent + PlayerSettings::kVolumeStep) /
                                          PlayerSettings::VolumeGain(percent));
    EXPECT_NEAR(step, PlayerSettings::kDecibelsPerStep, 1e-4) << percent << " %";
  }
  // Values stored by hand between the steps lie between them; out of range is silence or full.
  EXPECT_GT(PlayerSettings::VolumeGain(55), PlayerSettings::VolumeGain(50));
  EXPECT_LT(PlayerSettings::VolumeGain(55), PlayerSettings::VolumeGain(60));
  EXPECT_EQ(PlayerSettings::VolumeGain(-10), 0.0f);
  EXPECT_EQ(PlayerSettings::VolumeGain(250), 1.0f);
  PlayerSettings muted;
  muted.effectsVolume = 50;
  muted.effectsMuted = true;
  EXPECT_EQ(muted.EffectsVolumeGain(), PlayerSettings::VolumeGain(50));
  EXPECT_EQ(muted.EffectsGain(), 0.0f);
}

}  // namespace
