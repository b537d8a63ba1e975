// Watches the music actually playing: on every fixed step it takes the live spectrum of its
// audio player (512 bins, Blackman-Harris window), folds it into eight bands whose widths
// double from band to band, keeps a falling peak buffer per band, and a running sum of all band
// values over the last 2 s of game time. Decoration only: the rally never reads it. It sits on
// the object of the music manager, whose player it analyses. Creating it asks the audio output
// for 56000 Hz. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioPlayer;
}

class MusicRealTimeAnalyzer : public engine::Component {
 public:
  static constexpr int kBins = 512;
  static constexpr int kBands = 8;
  static constexpr int kOutputRate = 56000;
  // How long a step's band values count toward musicSpeed.
  static constexpr double kTempoWindow = 2.0;
  // Each falling step multiplies a band's decrement by this.
  static constexpr float kDecreaseGrowth = 1.2f;

  std::shared_ptr<engine::AudioPlayer> audioSource;
  // The latest spectrum, shared by every analyzer.
  static inline std::array<float, kBins> samples{};
  static inline std::array<float, kBins> samplesRight{};
  std::array<float, kBands> freqBand{};
  std::array<float, kBands> bandBuffer{};
  // Per-band decrement of the buffer's fall; set by the scene, zero otherwise.
  std::array<float, kBands> bufferDecrease{};
  float musicSpeed = 0.0f;

  void OnCreate() override;
  void OnStart() override;
  void OnFixedStep() override;
  void OnFrame() override;

  void GetAudioSpectrum();
  void MakeFrequencyBands();
  void CalculateMusicTempo();
  void BandBuffer();
  // Takes `speed` back off musicSpeed once kTempoWindow seconds of game time have passed.
  void UpdateMusicTempo(float speed);
  float GetMusicTempo() const { return musicSpeed; }

 private:
  struct PendingSubtraction {
    double due;
    float speed;
  };
  // Subtracts every step total whose window has passed.
  void ExpireTempo();

  // Oldest first; a ring that only grows when the fixed step shrinks.
  std::vector<PendingSubtraction> pending_;
  std::size_t pendingFirst_ = 0;
  std::size_t pendingCount_ = 0;
};
