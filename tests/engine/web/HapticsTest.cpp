/*
 * Checks that light impacts are counted with or without a hook, and that the hook runs just for
 * those made while set.
 */
#include <gtest/gtest.h>

#include "engine/platform/Haptics.h"

namespace {

TEST(HapticsTest, EveryLightImpactIsCountedAndReachesTheHookWhileItIsSet) {
  engine::Haptics haptics;
  haptics.LightImpact();  // no hook yet: still counted
  int rumbles = 0;
  haptics.SetLightImpactHook([&rumbles] { ++rumbles; });
  haptics.LightImpact();
  haptics.LightImpact();
  haptics.SetLightImpactHook({});
  haptics.LightImpact();
  EXPECT_EQ(haptics.pulses(), 4);
  EXPECT_EQ(rumbles, 2);
}

}  // namespace
