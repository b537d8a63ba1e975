// Tells whether the device reaches the internet: a routine that fetches the probe page with a
// plain HTTP GET and calls back with true when the fetch succeeded, false on any error (no
// answer, refused, timed out, a status other than 2xx). The request runs off the main thread;
// the routine, and so the callback, runs on it. Nothing in the game starts the check; scene
// code may:
//
//   listener.StartRoutine(listener.CheckInternetConnection([](bool online) { ... }));
//
// Each started routine makes its own request and calls its callback once; a routine that is
// created but never started makes no request. The time limit makes sure a probe that never
// answers still gets its false.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "services/ConnectivitySettings.h"

namespace engine {
class AnimatorController;
class GameObject;
}  // namespace engine

namespace Zephra::Framework {

class CustomEventListener : public engine::Component {
 public:
  explicit CustomEventListener(ConnectivitySettings settings) : settings_(std::move(settings)) {}

  // For the caller to show around a check; the routine does not touch them.
  engine::GameObject* loadingScreen = nullptr;
  engine::AnimatorController* noInternetAnimation = nullptr;

  engine::Routine CheckInternetConnection(std::function<void(bool)> action);

  const ConnectivitySettings& settings() const { return settings_; }

 private:
  ConnectivitySettings settings_;
};

}  // namespace Zephra::Framework
