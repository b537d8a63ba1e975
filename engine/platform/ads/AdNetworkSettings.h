// How our simulated ad network behaves: how long a fill takes, how long each kind of ad runs,
// whether ads fill at all and whether showing them fails, and the reward a rewarded video
// pays. Read from the "network" object of the ad service's configuration file, so every path
// of an ad flow can be tried by editing a file:
//
//   { "fillDelaySeconds": 1.5, "interstitialSeconds": 5, "rewardedSeconds": 8,
//     "interstitialFill": true, "rewardedFill": true,
//     "interstitialShowFails": false, "rewardedShowFails": false,
//     "rewardName": "Reward", "rewardAmount": 1 }
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace engine {

struct AdNetworkSettings {
  // Real seconds from a load request (or the start, or the end of a rewarded video) to the
  // ad being ready, or to its no-fill answer.
  double fillDelaySeconds = 0.0;
  // Real seconds an interstitial and a rewarded video run when nobody skips them.
  double interstitialSeconds = 0.0;
  double rewardedSeconds = 0.0;
  // False: every load of that kind comes back with no fill.
  bool interstitialFill = true;
  bool rewardedFill = true;
  // True: every show of that kind fails, although an ad was ready.
  bool interstitialShowFails = false;
  bool rewardedShowFails = false;
  std::string rewardName;
  int rewardAmount = 0;

  // Every member is required; times are finite and not negative, the amount not negative. On a
  // problem: nothing, with `error` naming the member.
  static std::optional<AdNetworkSettings> FromJson(const nlohmann::json& object, std::string* error);
};

}  // namespace engine
