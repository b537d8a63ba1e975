// The player's audio offset: how many milliseconds later they hear the sound than they see the
// picture, found by the latency calibration and kept in the preference store under
// "AudioOffsetMs" (an integer). The heard clock applies it (AudioSystem::SetHeardOffset), so
// that every flight lands on the onset as this player hears it. Values are held within
// ±kLimitMs: a stored value beyond that (a hand-edited store) is taken at the limit. Main thread
// only.
#pragma once

#include <string>

namespace engine {
class AudioSystem;
class PreferenceStore;
}  // namespace engine

class AudioOffsetSetting {
 public:
  AudioOffsetSetting() = delete;

  static inline const std::string kKey = "AudioOffsetMs";
  // Far beyond any sound path a player would put up with (a wireless headset is ~250 ms).
  static constexpr int kLimitMs = 500;

  static int Clamp(int milliseconds);
  // The stored offset; 0 when none is stored.
  static int Load(const engine::PreferenceStore& store);
  static void Store(engine::PreferenceStore& store, int milliseconds);
  // Makes the heard clock of `audio` run this far behind the device.
  static void Apply(engine::AudioSystem& audio, int milliseconds);
  // The offset the heard clock of `audio` applies now, in whole milliseconds.
  static int Applied(const engine::AudioSystem& audio);
};
