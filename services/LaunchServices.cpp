/*
 * Sets up the launch's services in a fixed order: the ad configuration is read first, and the
 * mediation layer and the ad service on top of it follow only when that succeeds.
 */
#include "services/LaunchServices.h"

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/ads/AdMediation.h"
#include "services/AdServiceConfig.h"
#include "services/BuildIds.h"

LaunchServices::LaunchServices(const std::filesystem::path& assetsDir, engine::Engine& engine) {
  BuildIds::SetStreamingAssetsFolder(assetsDir / kStreamingAssetsFolder);
  std::string error;
  auto config = AdServiceConfig::Load(assetsDir / AdServiceConfig::kFileName, &error);
  if (!config) {
    engine::Log::Warning("ADS: no ad service: " + error);
    return;
  }
  mediation_ = engine.GetSystem<engine::AdMediation>();
  // A layer the engine already has is reused; config->network counts only when the layer is added
  // here.
  if (!mediation_) mediation_ = &engine.AddSystem<engine::AdMediation>(config->network);
  ads_ = std::make_unique<IronsourceAds>(*mediation_);
  ads_->andoirdIds = config->andoirdIds;
  ads_->iosIds = config->iosIds;
}

LaunchServices::~LaunchServices() = default;
