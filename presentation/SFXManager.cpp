/*
 * Queues the rally's racket and table sounds and plays them against the music's clock. Each hit
 * event pushes the coming arrival into one of two rings and schedules a play call; that call pops
 * the oldest arrival and hands it to PlayAt. Pushes and play calls have to stay paired for each
 * ring, or later sounds would take the wrong arrival.
 */
#include "presentation/SFXManager.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Injector.h"
#include "match/GameStateManager.h"
#include "music/MusicManager.h"
#include "rally/GameSettings.h"
#include "rally/SpawnManager.h"

void SFXManager::Arrivals::Push(double songPosition) {
  // A full ring drops the oldest: that call is long overdue and plays at once.
  if (count_ == kCapacity) Pop();
  // The ring wraps: with first_ 14 and count_ 3 the new entry goes to slot 17 % 16 = 1. The pop on
  // a full ring keeps this slot from being one still in use.
  positions_[(first_ + count_) % kCapacity] = songPosition;
  ++count_;
}

double SFXManager::Arrivals::Pop() {
  if (count_ == 0) return -1.0;
  const double oldest = positions_[first_];
  first_ = (first_ + 1) % kCapacity;
  --count_;
  return oldest;
}

void SFXManager::OnCreate() {
  gameStateManager = scene().FindFirst<Halvex::GameStateManager>();
  gameSettings_ = scene().FindFirst<GameSettings>();
  if (!audioSource) {
    auto* audio = engine().GetSystem<engine::AudioSystem>();
    RB_ASSERT(audio != nullptr, "SFXManager on '" + gameObject().name() + "' needs the engine's AudioSystem");
    audioSource = audio->CreatePlayer("sfx");
  }
}

void SFXManager::Inject(engine::Injector& in) { in.Required(spawnManager, "spawnManager"); }

void SFXManager::OnStart() {
  if (!gameStateManager) return;
  gameStateManager->OnFloorFromAIHitInvoke([this] { CalculateSFXTimeHitFlor(); });
  gameStateManager->OnFloorFromPlayerHitInvoke([this] { CalculateSFXTimeHitFlor(); });
  gameStateManager->OnPlayerHitInvoke([this] { CalculateSFXTimeHitPlayer(); });
  gameStateManager->OnAIHitInvoke([this] { CalculateSFXTimeHitPlayer(); });
}

void SFXManager::CalculateSFXTimeHitFlor() {
  strokes_.Push(spawnManager->flightArrival);
  // A 0.6 s flight makes the play call come after 0.5 s.
  Invoke(&SFXManager::PlaySoundBallHitFlor, spawnManager->animationTime - kLead);
}

void SFXManager::CalculateSFXTimeHitPlayer() {
  bounces_.Push(spawnManager->flightArrival);
  Invoke(&SFXManager::PlaySoundPlayerHitBall, spawnManager->animationTime - kLead);
}

// Pop runs before PlayAt looks at the mute switch, so a muted sound still takes its arrival off
// the ring and the next one stays matched.
void SFXManager::PlaySoundBallHitFlor() { PlayAt(playerHit, kStrokeVolume, strokes_.Pop()); }

void SFXManager::PlaySoundPlayerHitBall() { PlayAt(ballHit, kBounceVolume, bounces_.Pop()); }

const engine::AudioPlayer* SFXManager::MusicClock() const {
  if (!gameStateManager || !gameStateManager->musicManager) return nullptr;
  return gameStateManager->musicManager->delayedAudioSource.get();
}

void SFXManager::PlayAt(const std::shared_ptr<const engine::AudioClip>& clip, float volume, double arrival) {
  // Missing settings or tuning data count as sound on; of the settings, only an sfx switch that is
  // off mutes.
  if (!clip || (gameSettings_ && gameSettings_->gameData && !gameSettings_->gameData->sfx)) return;
  audioSource->SetVolume(volume);
  const engine::AudioPlayer* clock = MusicClock();
  if (clock && arrival >= 0.0)
    audioSource->PlayOneShotAt(clip, *clock, arrival, effectsVolume);
  else
    audioSource->PlayOneShot(clip, effectsVolume);
}
