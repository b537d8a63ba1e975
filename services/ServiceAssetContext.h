// The service installer: binds the services that live for the whole run, outside any scene
// (the game configuration, the ad service, the analytics services), for injection into the
// scene's components. A missing service is warned about and left unbound; the components with
// an optional field of that type then run without it. Main thread only.
#pragma once

#include <vector>

namespace engine {
class Injector;
}

class Ads;
class AnalyticsManager;
class GameConfig;

class ServiceAssetContext {
 public:
  static inline const char* const kNoGameConfig =
      "I was unable to locate any game configs. This might cause errors during runtime. Is this intentional?";
  static inline const char* const kNoAdsProvider =
      "My specific set of methods were not eligible for locating any ad provider. Is this intentional?";
  static inline const char* const kNoAnalytics =
      "My capabilities were not sufficient enough in finding any of the analytic managers. Is this intentional?";

  GameConfig* gameConfig = nullptr;
  Ads* adsProvider = nullptr;
  std::vector<AnalyticsManager*> analytics;

  void InstallBindings(engine::Injector& container) const;

 private:
  void BindGameConfig(engine::Injector& container) const;
  void BindAdsProvider(engine::Injector& container) const;
  void BindAnalytics(engine::Injector& container) const;
};
