/*
 * Keeps three scene-set particle objects dark from the start and lights each one on request, with
 * every access going through one checked lookup. Nothing here switches an effect off again once it
 * is lit.
 */
#include "progress/EffectTrigger.h"

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"

namespace {

// `field` serves the assertion text, which pairs it with the owner's object name.
engine::GameObject& Particle(engine::GameObject* particle, const EffectTrigger& owner, const char* field) {
  RB_ASSERT(particle != nullptr,
            std::string("EffectTrigger.") + field + " not set on '" + owner.gameObject().name() + "'");
  return *particle;
}

}  // namespace

void EffectTrigger::OnStart() {
  Particle(firstStarParticle, *this, "firstStarParticle").SetActive(false);
  Particle(secoundStarParticle, *this, "secoundStarParticle").SetActive(false);
  Particle(thirdStarParticle, *this, "thirdStarParticle").SetActive(false);
}

void EffectTrigger::FirstStarEffect() { Particle(firstStarParticle, *this, "firstStarParticle").SetActive(true); }
void EffectTrigger::SecoundStarEffect() { Particle(secoundStarParticle, *this, "secoundStarParticle").SetActive(true); }
void EffectTrigger::ThirdStarEffect() { Particle(thirdStarParticle, *this, "thirdStarParticle").SetActive(true); }
