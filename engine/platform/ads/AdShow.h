// The ad being shown right now, as a presenter draws it: which kind, how long it runs and how
// far it has got. Owned by AdMediation; presenters read it.
#pragma once

#include <algorithm>
#include <string>

namespace engine {

enum class AdFormat { Interstitial, RewardedVideo };

struct AdShow {
  AdFormat format = AdFormat::Interstitial;
  std::string placementName;
  // Seconds the ad runs when nobody skips it.
  double durationSeconds = 0.0;
  // Real seconds it has been showing (time stands still while the app is paused).
  double elapsedSeconds = 0.0;

  double SecondsLeft() const { return std::max(0.0, durationSeconds - elapsedSeconds); }
  // Only a rewarded video may be skipped, and skipping it forfeits the reward.
  bool Skippable() const { return format == AdFormat::RewardedVideo; }
};

}  // namespace engine
