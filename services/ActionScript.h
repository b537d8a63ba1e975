// The base of action components: a control or an animation event of the scene triggers
// OnAction; the base does nothing. Main thread only.
#pragma once

#include "engine/core/Component.h"

class ActionScript : public engine::Component {
 public:
  virtual void OnAction() {}
};
