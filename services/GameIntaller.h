// The match scene's installer: binds each of the scene's managers and shared components to the
// one component of its type in the scene (inactive objects included), so that every component
// that asks for one by injection gets that same object. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace Halvex {

class GameIntaller : public engine::Component {
 public:
  // Declares the scene bindings on `container`; called while the scene is built.
  void InstallBindings(engine::Injector& container) const;
};

}  // namespace Halvex
