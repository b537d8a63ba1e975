/*
 * Loads, stores and limits the player's settings, and turns a volume percentage into an amplitude.
 * Reading repairs bad values on the way in, while writing stores the fields as they stand, so a
 * caller that may hold values out of range goes through Clamped first.
 */
#include "progress/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace {

// The int under `key`, or `fallback` when there is none; a value that is no whole number, or
// lies outside [lowest, highest], is said in one "PREFS:" line and replaced by the fallback or
// brought into the range.
int ReadInt(const engine::PreferenceStore& store, const char* key, int fallback, int lowest, int highest) {
  // GetInt fills this in when the stored value is not a usable whole number; empty means the value
  // can be used.
  std::string odd;
  const int value = store.GetInt(key, fallback, &odd);
  if (!odd.empty()) {
    engine::Log::Warning(std::string("PREFS: ") + key + " held " + odd + ", not a whole number the game reads; using " +
                         std::to_string(fallback));
    return fallback;
  }
  // A stored volume of 150 comes back as 100 with a warning. The store is const here, so the odd
  // value stays in it until the next Write.
  const int kept = std::clamp(value, lowest, highest);
  if (kept != value)
    engine::Log::Warning(std::string("PREFS: ") + key + " held " + std::to_string(value) + ", outside " +
                         std::to_string(lowest) + " to " + std::to_string(highest) + "; using " + std::to_string(kept));
  return kept;
}

}  // namespace

PlayerSettings PlayerSettings::Read(const engine::PreferenceStore& store) {
  const PlayerSettings defaults;
  PlayerSettings read;
  read.musicVolume = ReadInt(store, kMusicVolumeKey, defaults.musicVolume, 0, 100);
  read.effectsVolume = ReadInt(store, kEffectsVolumeKey, defaults.effectsVolume, 0, 100);
  read.effectsMuted = ReadInt(store, kEffectsMutedKey, defaults.effectsMuted ? 1 : 0, 0, 1) != 0;
  read.fullscreen = ReadInt(store, kFullscreenKey, defaults.fullscreen ? 1 : 0, 0, 1) != 0;
  read.audioOffsetMs = ReadInt(store, kAudioOffsetKey, defaults.audioOffsetMs, -kLargestOffset, kLargestOffset);
  return read;
}

void PlayerSettings::Write(engine::PreferenceStore& store) const {
  store.SetInt(kMusicVolumeKey, musicVolume);
  store.SetInt(kEffectsVolumeKey, effectsVolume);
  store.SetInt(kEffectsMutedKey, effectsMuted ? 1 : 0);
  store.SetInt(kFullscreenKey, fullscreen ? 1 : 0);
  store.SetInt(kAudioOffsetKey, audioOffsetMs);
}

// Works on a copy and leaves this object unchanged; the two bools have no range to enforce.
PlayerSettings PlayerSettings::Clamped() const {
  PlayerSettings clamped = *this;
  clamped.musicVolume = std::clamp(musicVolume, 0, 100);
  clamped.effectsVolume = std::clamp(effectsVolume, 0, 100);
  clamped.audioOffsetMs = std::clamp(audioOffsetMs, -kLargestOffset, kLargestOffset);
  return clamped;
}

float PlayerSettings::VolumeGain(int percent) {
  // Without this case 0 % would be ten steps, 30 dB down, a gain of about 0.03 and still audible.
  if (percent <= 0) return 0.0f;
  // 70 % is 3 steps, so 9 dB down and a gain of about 0.35; percentages between steps give
  // fractional steps. Anything above 100 counts as 100.
  const double steps = static_cast<double>(100 - std::min(percent, 100)) / kVolumeStep;
  return static_cast<float>(std::pow(10.0, -steps * kDecibelsPerStep / 20.0));
}
