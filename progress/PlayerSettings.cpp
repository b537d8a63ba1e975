#include "progress/PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/PreferenceStore.h"

PlayerSettings PlayerSettings::Read(const engine::PreferenceStore& store) {
  const PlayerSettings defaults;
  PlayerSettings read;
  read.musicVolume = store.GetInt(kMusicVolumeKey, defaults.musicVolume);
  read.effectsVolume = store.GetInt(kEffectsVolumeKey, defaults.effectsVolume);
  read.effectsMuted = store.GetInt(kEffectsMutedKey, defaults.effectsMuted ? 1 : 0) != 0;
  read.fullscreen = store.GetInt(kFullscreenKey, defaults.fullscreen ? 1 : 0) != 0;
  read.audioOffsetMs = store.GetInt(kAudioOffsetKey, defaults.audioOffsetMs);
  return read.Clamped();
}

void PlayerSettings::Write(engine::PreferenceStore& store) const {
  store.SetInt(kMusicVolumeKey, musicVolume);
  store.SetInt(kEffectsVolumeKey, effectsVolume);
  store.SetInt(kEffectsMutedKey, effectsMuted ? 1 : 0);
  store.SetInt(kFullscreenKey, fullscreen ? 1 : 0);
  store.SetInt(kAudioOffsetKey, audioOffsetMs);
}

PlayerSettings PlayerSettings::Clamped() const {
  PlayerSettings clamped = *this;
  clamped.musicVolume = std::clamp(musicVolume, 0, 100);
  clamped.effectsVolume = std::clamp(effectsVolume, 0, 100);
  clamped.audioOffsetMs = std::clamp(audioOffsetMs, -kLargestOffset, kLargestOffset);
  return clamped;
}

float PlayerSettings::VolumeGain(int percent) {
  if (percent <= 0) return 0.0f;
  const double steps = static_cast<double>(100 - std::min(percent, 100)) / kVolumeStep;
  return static_cast<float>(std::pow(10.0, -steps * kDecibelsPerStep / 20.0));
}
