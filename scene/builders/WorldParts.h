// The parts the court's scenes are built from in the world (not on a canvas): a child object at
// a local position, and a particle system of a colour, speed, size and lifetime that emits
// nothing until told. Each helper makes or fills one object. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Color.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Scene;
}  // namespace engine

class WorldParts {
 public:
  WorldParts() = delete;

  static engine::GameObject& Child(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                                   const engine::Vec3& localPosition = engine::Vec3(0.0f));
  // Added to `object`, with an emission rate of 0.
  static engine::ParticleSystem& Particles(engine::GameObject& object, const engine::Color& color, float speed,
                                           float size, float lifetime, std::uint32_t seed);
};
