/*
 * Clears leftover particles before emitting, so enabling again starts a fresh burst of count_
 * particles.
 */
#include "scene/effects/EmitOnEnable.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

void EmitOnEnable::OnEnable() {
  if (auto* particles = gameObject().GetComponent<engine::ParticleSystem>()) {
    particles->Clear();
    particles->Emit(count_);
  }
}
