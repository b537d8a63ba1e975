// What an ad network says about where an ad was shown and what it pays: handed to the
// rewarded-video clicked and rewarded listeners. A plain value.
#pragma once

#include <string>

namespace engine {

struct AdPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

}  // namespace engine
