/*
 * Creates and fills world objects for the scene builders. Both helpers return a reference to what
 * they added, so the caller can go on setting it up.
 */
#include "scene/builders/WorldParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

engine::GameObject& WorldParts::Child(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                                      const engine::Vec3& localPosition) {
  engine::GameObject& object = scene.CreateObject(name, &parent.transform());
  // The position is relative to the parent: a child at (0, 1, 0) under an unrotated, unscaled
  // parent at (2, 0, 0) stands at (2, 1, 0).
  object.transform().SetLocalPosition(localPosition);
  return object;
}

engine::ParticleSystem& WorldParts::Particles(engine::GameObject& object, const engine::Color& color, float speed,
                                              float size, float lifetime, std::uint32_t seed) {
  auto& particles = object.AddComponent<engine::ParticleSystem>(seed);
  particles.SetStartColor(color);
  particles.SetStartSpeed(speed);
  particles.SetStartSize(size);
  particles.SetLifetime(lifetime);
  // Without a rate the system emits nothing by itself.
  particles.SetEmissionRate(0.0f);
  return particles;
}
