// The project-wide installer: it declares no bindings. It keeps a song panel template that
// nothing reads. Main thread only.
#pragma once

#include "engine/core/Component.h"

class SongPanel;

class ProjectInstaller : public engine::Component {
 public:
  SongPanel* songPanel = nullptr;

  void InstallBindings(engine::Injector& /*container*/) const {}
};
