// A simple emitter for hit sparks and confetti: particles leave the object's world position in
// random directions at the start speed, keep their velocity, and die after their lifetime. It
// emits emissionRate() particles per second of game time while playing, and Emit(n) bursts at
// any time. Room for the most particles is made when the system is made (and again when the
// most grows), so emitting allocates nothing. Particles live in world space and are read by the renderer, which may
// fade them by age / lifetime. Main thread only.
//
// Directions come from a std::mt19937 owned by each system, seeded with 1 unless set,
// so a run replays the same sparks; the game's shared seedable random source will replace it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Color.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    Color color;
    float size;
    float age;       // seconds since emission
    float lifetime;  // seconds it lives in all
  };

  explicit ParticleSystem(std::uint32_t seed = 1) : random_(seed) { particles_.reserve(maxParticles_); }

  Color startColor() const { return startColor_; }
  void SetStartColor(const Color& color) { startColor_ = color; }
  float startSize() const { return startSize_; }
  void SetStartSize(float size) { startSize_ = size; }
  float startSpeed() const { return startSpeed_; }
  void SetStartSpeed(float unitsPerSecond) { startSpeed_ = unitsPerSecond; }
  float lifetime() const { return lifetime_; }
  void SetLifetime(float seconds) { lifetime_ = seconds; }
  // Particles per second while playing; a negative rate emits nothing.
  float emissionRate() const { return emissionRate_; }
  void SetEmissionRate(float perSecond) { emissionRate_ = perSecond; }
  // Emission beyond this many living particles is dropped.
  std::size_t maxParticles() const { return maxParticles_; }
  void SetMaxParticles(std::size_t count) {
    maxParticles_ = count;
    particles_.reserve(count);
  }

  // Restarts the random sequence.
  void SetSeed(std::uint32_t seed);

  // Continuous emission on or off; living particles carry on either way.
  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  void Emit(int count);
  // Removes every living particle.
  void Clear() { particles_.clear(); }
  // Back to what a fresh copy of `original` would be (its settings, its place in the random
  // sequence, no particles), keeping this one's room: a pooled effect used again.
  void RestartLike(const ParticleSystem& original);
  const std::vector<Particle>& particles() const { return particles_; }

  // Ages and moves the particles by `seconds`, then emits what is due; OnFrame calls it.
  void Simulate(double seconds);
  // A copy (an instantiated effect) makes its room here.
  void OnCreate() override;
  void OnFrame() override;

 private:
  Vec3 RandomDirection();

  Color startColor_ = kWhite;
  float startSize_ = 0.1f;
  float startSpeed_ = 1.0f;
  float lifetime_ = 1.0f;
  float emissionRate_ = 10.0f;
  std::size_t maxParticles_ = 1000;
  std::mt19937 random_;
  bool playing_ = false;
  double emissionDue_ = 0.0;  // fractional particles owed to continuous emission
  std::vector<Particle> particles_;
};

}  // namespace engine
