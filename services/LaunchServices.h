// The service assets of one launch, made once from the assets folder and kept until the game
// exits (scene reloads keep them): the analytics service and the ad service on our
// ad-mediation layer, which is added to the engine here. The session that owns the engine
// owns this too, declared after the engine so it goes first:
//
//   LaunchServices services(assetsDir, engine);
//   services.mediation()->SetPresenter(&presenter);    // when there is an ad service
//   context.adsProvider = services.ads();              // the installer asset's fields
//   context.analytics = {services.analytics()};
//
// It also points the build identifiers at assets/StreamingAssets/. Main thread only.
#pragma once

#include <filesystem>
#include <memory>

#include "services/FirebaseAnalytics.h"
#include "services/IronsourceAds.h"

namespace engine {
class AdMediation;
class Engine;
}  // namespace engine

class LaunchServices {
 public:
  static inline const std::string kStreamingAssetsFolder = "StreamingAssets";

  // Reads assetsDir/ads.json. When it cannot be read: one "ADS:" warning, no mediation layer
  // and no ad service (the game runs without ads).
  LaunchServices(const std::filesystem::path& assetsDir, engine::Engine& engine);
  ~LaunchServices();
  LaunchServices(const LaunchServices&) = delete;
  LaunchServices& operator=(const LaunchServices&) = delete;

  // Null when the ad configuration could not be read.
  Ads* ads() const { return ads_.get(); }
  engine::AdMediation* mediation() const { return mediation_; }
  AnalyticsManager* analytics() { return &analytics_; }

 private:
  FirebaseAnalytics analytics_;
  engine::AdMediation* mediation_ = nullptr;
  std::unique_ptr<IronsourceAds> ads_;
};
