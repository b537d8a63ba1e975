#include "scene/menus/QuitQuestion.h"

#include "engine/core/GameObject.h"
#include "engine/di/Injector.h"
#include "engine/platform/Application.h"
#include "engine/base/Log.h"

void QuitQuestion::Inject(engine::Injector& in) { in.Optional(application, "application"); }

void QuitQuestion::Ask() { gameObject().SetActive(true); }

void QuitQuestion::Yes() {
  engine::Log::Info("QUIT");
  gameObject().SetActive(false);
  if (application) application->Quit();
}

void QuitQuestion::No() { gameObject().SetActive(false); }

bool QuitQuestion::IsAsking() const { return gameObject().activeSelf(); }
