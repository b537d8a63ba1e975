// The choices a player makes in the settings panel: how loud the music and the rally's sound
// effects are (and whether the effects are muted), whether the window fills the screen, and
// the sync offset between what is heard and what is seen. Each is kept in the preference
// store under its own key and read back at the next launch; a value out of range, stored by an
// older build or by hand, is brought into range when read.
#pragma once

namespace engine {
class PreferenceStore;
}

struct PlayerSettings {
  static constexpr const char* kMusicVolumeKey = "MusicVolume";      // percent
  static constexpr const char* kEffectsVolumeKey = "EffectsVolume";  // percent
  static constexpr const char* kEffectsMutedKey = "EffectsMuted";    // 0 or 1
  static constexpr const char* kFullscreenKey = "Fullscreen";        // 0 or 1
  static constexpr const char* kAudioOffsetKey = "AudioOffsetMs";    // milliseconds

  static constexpr int kVolumeStep = 10;
  static constexpr int kOffsetStep = 5;
  static constexpr int kLargestOffset = 500;

  int musicVolume = 100;
  int effectsVolume = 100;
  bool effectsMuted = false;
  bool fullscreen = false;
  int audioOffsetMs = 0;

  // The stored choices; the defaults above for what was never stored.
  static PlayerSettings Read(const engine::PreferenceStore& store);
  void Write(engine::PreferenceStore& store) const;
  // Every value brought into its range.
  PlayerSettings Clamped() const;

  float MusicGain() const { return static_cast<float>(musicVolume) / 100.0f; }
  // The effects' gain with the mute applied.
  float EffectsGain() const { return effectsMuted ? 0.0f : static_cast<float>(effectsVolume) / 100.0f; }

  bool operator==(const PlayerSettings&) const = default;
};
