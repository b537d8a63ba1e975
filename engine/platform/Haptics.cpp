#include "engine/platform/Haptics.h"

#include <utility>

namespace engine {

// Not logged: a rally plays one pulse per hit, which would drown the log.
void Haptics::LightImpact() {
  ++pulses_;
  if (lightImpactHook_) lightImpactHook_();
}

void Haptics::SetLightImpactHook(Hook hook) { lightImpactHook_ = std::move(hook); }

}  // namespace engine
