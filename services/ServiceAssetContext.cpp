/*
 * Passes the services that were set to the injector, one binder per kind; a missing kind is logged
 * and does not stop the next.
 */
#include "services/ServiceAssetContext.h"

#include "engine/di/Injector.h"
#include "engine/base/Log.h"
#include "music/GameConfig.h"
#include "services/Ads.h"
#include "services/AnalyticsManager.h"

void ServiceAssetContext::InstallBindings(engine::Injector& container) const {
  BindGameConfig(container);
  BindAdsProvider(container);
  BindAnalytics(container);
}

void ServiceAssetContext::BindGameConfig(engine::Injector& container) const {
  if (gameConfig)
    container.BindInstance<GameConfig>(gameConfig);
  else
    engine::Log::Warning(kNoGameConfig);
}

void ServiceAssetContext::BindAdsProvider(engine::Injector& container) const {
  // Bound under the interface type, so components ask for Ads and not for a concrete service.
  if (adsProvider)
    container.BindInstance<Ads>(adsProvider);
  else
    engine::Log::Warning(kNoAdsProvider);
}

void ServiceAssetContext::BindAnalytics(engine::Injector& container) const {
  // The warning is for an empty list; null entries are passed over in the loop.
  if (analytics.empty()) {
    engine::Log::Warning(kNoAnalytics);
    return;
  }
  // One binding per type: with several services the last one listed is the one handed out.
  for (AnalyticsManager* service : analytics)
    if (service) container.BindInstance<AnalyticsManager>(service);
}
