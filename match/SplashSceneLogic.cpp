/*
 * Starting schedules one delayed call and adjusts the device; the delayed call activates the
 * content.
 */
#include "match/SplashSceneLogic.h"

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/di/Injector.h"
#include "engine/platform/Application.h"

void SplashSceneLogic::Inject(engine::Injector& in) { in.Optional(application, "application"); }

void SplashSceneLogic::OnStart() {
  // Scheduled outside the check below, so the content is revealed even when no application is
  // bound.
  Invoke(&SplashSceneLogic::StartNewScene, kSplashSeconds);
  if (application) {
    application->SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    application->SetOrientation(engine::ScreenOrientation::Portrait);
  }
}

void SplashSceneLogic::StartNewScene() {
  RB_ASSERT(scene != nullptr, "SplashSceneLogic.scene not set on '" + gameObject().name() + "'");
  scene->SetActive(true);
}
