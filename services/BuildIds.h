// The build's identifiers for outside services, read from "MyIdsData.json" in the game's
// streaming-assets folder (assets/StreamingAssets/, set at start with
// SetStreamingAssetsFolder). The ad service logs the ad-mediation identifier from it. The
// static fields mirror the file's record; nothing fills or reads them. Main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "services/MyFirebaseEvents.h"

class BuildIds {
 public:
  BuildIds() = delete;

  static inline const std::string kIdsFileName = "MyIdsData.json";

  static inline std::string ironsourceAndroidId;
  static inline std::string ironsourceIosId;
  static inline std::string adMobAndroidId;
  static inline std::string adMobIosId;
  static inline std::string usageDesriptionForNSLocationUsage;
  static inline bool doIUseNonExemptEncryption = false;
  // Empty at launch; not used further.
  static inline std::vector<MyFirebaseEvents> firebaseEvents;

  // Where the identifiers file lies: the folder that ships beside the other assets.
  static void SetStreamingAssetsFolder(std::filesystem::path folder);
  static const std::filesystem::path& StreamingAssetsFolder();

  // Reads the identifiers file again on every call (a blocking read on the calling thread),
  // logs "CHECKING STRING: " and the text that arrived, and returns its ironsourceAndroidId:
  // empty when the file is missing, is not a JSON object or lacks that member.
  static std::string GetIronsourceId();
};
