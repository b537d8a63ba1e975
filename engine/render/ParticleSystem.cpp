/*
 * Ages and moves particles, removes those whose lifetime is over and emits new ones, with OnFrame
 * driving it all through Simulate. Directions come from the system's own generator, so its state
 * decides the sparks that follow. Particles beyond the limit are dropped, not postponed.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace engine {

void ParticleSystem::SetSeed(std::uint32_t seed) { random_.seed(seed); }

Vec3 ParticleSystem::RandomDirection() {
  // Uniform on the sphere: uniform height and uniform angle around it. The mapping from the
  // generator's integers is written out so every platform replays the same sparks.
  auto unit = [this] { return static_cast<float>(random_() >> 8) / 16777216.0f; };  // [0, 1)
  // Height is drawn before angle; swapping the two would change the sparks a seed gives.
  const float z = 2.0f * unit() - 1.0f;
  const float angle = 2.0f * std::numbers::pi_v<float> * unit();
  const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {ring * std::cos(angle), ring * std::sin(angle), z};
}

void ParticleSystem::RestartLike(const ParticleSystem& original) {
  startColor_ = original.startColor_;
  startSize_ = original.startSize_;
  startSpeed_ = original.startSpeed_;
  lifetime_ = original.lifetime_;
  emissionRate_ = original.emissionRate_;
  SetMaxParticles(original.maxParticles_);
  random_ = original.random_;
  playing_ = original.playing_;
  emissionDue_ = original.emissionDue_;
  particles_.clear();
}

void ParticleSystem::OnCreate() { particles_.reserve(maxParticles_); }

void ParticleSystem::Emit(int count) {
  const Vec3 origin = transform().position();
  for (int i = 0; i < count && particles_.size() < maxParticles_; ++i)
    particles_.push_back({origin, RandomDirection() * startSpeed_, startColor_, startSize_, 0.0f, lifetime_});
}

void ParticleSystem::Simulate(double seconds) {
  const auto dt = static_cast<float>(seconds);
  for (Particle& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  // Expired particles go before new ones are emitted, which frees their places under the limit.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_ || !(emissionRate_ > 0.0f)) {
    emissionDue_ = 0.0;
    return;
  }
  // The fraction is carried over: a rate of 30 over 0.05 seconds gives 1.5, so one particle now
  // and two in the next such step.
  emissionDue_ += emissionRate_ * seconds;
  const double whole = std::floor(emissionDue_);
  emissionDue_ -= whole;
  Emit(static_cast<int>(whole));
}

void ParticleSystem::OnFrame() { Simulate(time().deltaTime()); }

}  // namespace engine
