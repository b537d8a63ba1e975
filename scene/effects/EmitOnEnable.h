// Bursts the particle system on its object each time the object is enabled: the note burst of
// a copied effect, the paddle explosion restarted by switching it off and on. Main thread only.
#pragma once

#include "engine/core/Component.h"

class EmitOnEnable : public engine::Component {
 public:
  explicit EmitOnEnable(int count = 16) : count_(count) {}

  void OnEnable() override;

 private:
  int count_;
};
