/*
 * Carries the offset between the preference store and the audio system, limiting it on load, store
 * and apply alike. The store holds whole milliseconds and the audio system takes seconds, so Apply
 * and Applied convert in opposite directions.
 */
#include "music/AudioOffsetSetting.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/PreferenceStore.h"

int AudioOffsetSetting::Clamp(int milliseconds) { return std::clamp(milliseconds, -kLimitMs, kLimitMs); }

int AudioOffsetSetting::Load(const engine::PreferenceStore& store) { return Clamp(store.GetInt(kKey, 0)); }

void AudioOffsetSetting::Store(engine::PreferenceStore& store, int milliseconds) {
  store.SetInt(kKey, Clamp(milliseconds));
}

void AudioOffsetSetting::Apply(engine::AudioSystem& audio, int milliseconds) {
  audio.SetHeardOffset(Clamp(milliseconds) / 1000.0);
}

int AudioOffsetSetting::Applied(const engine::AudioSystem& audio) {
  // Rounding keeps a product just below a whole number, such as 28.9999, from reading back as 28.
  return static_cast<int>(std::lround(audio.HeardOffset() * 1000.0));
}
