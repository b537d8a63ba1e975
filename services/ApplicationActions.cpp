/*
 * Forwards the component's start, enable and disable calls to the services and to the
 * application's pause event. The services and the application may each be null, so every use is
 * guarded.
 */
#include "services/ApplicationActions.h"

#include "engine/core/Engine.h"
#include "engine/di/Injector.h"
#include "engine/platform/Application.h"
#include "services/Ads.h"
#include "services/AnalyticsManager.h"

namespace {
constexpr int kFramesPerSecond = 60;
}

void ApplicationActions::OnStart() {
  engine().time().SetTargetFrameRate(kFramesPerSecond);
  if (analytics) analytics->Initialize();
  if (ads) ads->InitializeAds();
}

// Paired with OnDisable, so a disabled component gets no pause events from the application.
void ApplicationActions::OnEnable() {
  if (application_) application_->onPause.Subscribe(this, &ApplicationActions::OnApplicationPause);
}

void ApplicationActions::OnDisable() {
  if (application_) application_->onPause.Unsubscribe(this, &ApplicationActions::OnApplicationPause);
}

void ApplicationActions::OnApplicationPause(bool isPaused) {
  if (ads) ads->SendInfoAboutAppPause(isPaused);
}

// Optional, because a scene may run without either service; OnStart then skips the one that is
// null.
void ApplicationActions::Inject(engine::Injector& injector) {
  injector.Optional(ads, "ads");
  injector.Optional(analytics, "analytics");
}
