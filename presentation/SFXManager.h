// The rally's two sounds, the racket stroke and the ball striking the table, scheduled one
// flight ahead: every hit event comes right after the next flight has started, and that
// flight's start carries the song position it lands at (SpawnManager::flightArrival). The call
// that plays the sound runs 0.1 s before the arrival and hands the mixer that song position, so the sound starts on
// that very sample of the music and is heard as the ball lands. A bounce schedules the stroke that follows it; a stroke
// (or the serve) schedules the bounce that follows it. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioPlayer;
}  // namespace engine

class GameSettings;

namespace Halvex {
class GameStateManager;
class SpawnManager;
}  // namespace Halvex

class SFXManager : public engine::Component {
 public:
  // How long before the arrival the playing call runs.
  static constexpr double kLead = 0.1;
  static constexpr float kStrokeVolume = 2.0f;
  static constexpr float kBounceVolume = 6.0f;

  Halvex::GameStateManager* gameStateManager = nullptr;
  // Plays both sounds; made at creation when the scene gives none.
  std::shared_ptr<engine::AudioPlayer> audioSource;
  // The table sound and the racket sound; set by the scene.
  std::shared_ptr<const engine::AudioClip> ballHit;
  std::shared_ptr<const engine::AudioClip> playerHit;
  Halvex::SpawnManager* spawnManager = nullptr;
  // The player's effects volume, 0..1; the tuning asset's sound-effects switch mutes them.
  float effectsVolume = 1.0f;

  void OnCreate() override;
  void Inject(engine::Injector& in) override;
  void OnStart() override;

  // A bounce: the racket sound of the stroke that follows.
  void CalculateSFXTimeHitFlor();
  // A stroke: the table sound of the bounce that follows.
  void CalculateSFXTimeHitPlayer();
  void PlaySoundBallHitFlor();
  void PlaySoundPlayerHitBall();

 private:
  // Song positions of the arrivals still to be sounded, oldest first. A sound's calls come due
  // in the order they were scheduled, as the flights do, so each takes the oldest one.
  class Arrivals {
   public:
    void Push(double songPosition);
    // The oldest arrival, or a negative value when none is left.
    double Pop();

   private:
    static constexpr std::size_t kCapacity = 16;
    std::array<double, kCapacity> positions_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;
  };

  // Plays `clip` at `volume`, starting at the song position `arrival` (at once when it is past
  // or unknown).
  void PlayAt(const std::shared_ptr<const engine::AudioClip>& clip, float volume, double arrival);
  const engine::AudioPlayer* MusicClock() const;

  GameSettings* gameSettings_ = nullptr;
  Arrivals strokes_;
  Arrivals bounces_;
};
