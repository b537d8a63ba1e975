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
  // Volumes are heard in steps of equal loudness: each step of kVolumeStep percent turns the
  // sound down by this much, and 0 % is silence.
  static constexpr double kDecibelsPerStep = 3.0;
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

  // The amplitude a volume in percent plays at: 1 at 100 %, kDecibelsPerStep less for every
  // step below, 0 at 0 % (and below).
  static float VolumeGain(int percent);
  float MusicGain() const { return VolumeGain(musicVolume); }
  // The effects' gain without the mute (the tuning asset's effects switch is the mute), and with it.
  float EffectsVolumeGain() const { return VolumeGain(effectsVolume); }
  float EffectsGain() const { return effectsMuted ? 0.0f : EffectsVolumeGain(); }

  bool operator==(const PlayerSettings&) const = default;
};
