// The master bus's peak limiter: whatever the players add up to, no sample leaves the mixer above
// kCeiling (1 dB under full scale). While the mix stays under the ceiling it passes untouched, bit
// for bit; a frame that would cross it turns the gain down at once, just enough (both channels
// alike, so the stereo picture holds), and the gain then recovers smoothly, back to exactly 1.
// There is no look-ahead: a delay on the master bus would move every sound against the song
// positions the game is timed on. Only the audio device's thread calls Process; the rest is set
// while no device runs.
#pragma once

namespace engine {

class Limiter {
 public:
  // -1 dBFS.
  static constexpr float kCeiling = 0.891250938f;
  // The time constant of the gain's way back to 1 after a peak.
  static constexpr double kReleaseSeconds = 0.05;

  explicit Limiter(int sampleRate);
  void SetSampleRate(int sampleRate);

  // Limits `frames` interleaved stereo frames in place. Never allocates or blocks.
  void Process(float* stereo, int frames);
  // The gain applied to the last frame; 1 when nothing was limited lately.
  float Gain() const { return gain_; }

 private:
  float gain_ = 1.0f;
  float release_ = 0.0f;  // per frame, the share of the distance to 1 that is kept
};

}  // namespace engine
