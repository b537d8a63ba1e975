// The ad service's configuration file (assets/ads.json): the app key the ad-mediation layer is
// initialized with, the iOS identifiers kept beside it, and how the simulated ad network
// behaves (see engine::AdNetworkSettings):
//
//   { "andoirdIds": "rallybeat-linux-ads", "iosIds": "",
//     "network": { "fillDelaySeconds": 1.0, "interstitialSeconds": 5.0, ... } }
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/ads/AdNetworkSettings.h"

struct AdServiceConfig {
  static inline const std::string kFileName = "ads.json";

  std::string andoirdIds;
  std::string iosIds;
  engine::AdNetworkSettings network;

  // Every member is required. A missing or bad file gives nothing, with `error` set to one line
  // naming the file and the problem.
  static std::optional<AdServiceConfig> Load(const std::filesystem::path& file, std::string* error);
};
