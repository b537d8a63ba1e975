// Starts the services when the scene starts: the frame rate of 60, then the analytics
// service, then the ad service (each only when bound). It also passes the app's pause and
// resume on to the ad service, from the application it is given (or from whoever calls
// OnApplicationPause); the application must outlive the scene. Main thread only.
#pragma once

#include "engine/core/Component.h"

class Ads;
class AnalyticsManager;

namespace engine {
class Application;
}

class ApplicationActions : public engine::Component {
 public:
  explicit ApplicationActions(engine::Application* application = nullptr) : application_(application) {}

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void Inject(engine::Injector& injector) override;

  // The app went to the background (true) or came back (false).
  void OnApplicationPause(bool isPaused);

  Ads* ads = nullptr;
  AnalyticsManager* analytics = nullptr;

 private:
  engine::Application* application_;
};
