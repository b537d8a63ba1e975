// Clips and a headless audio system for the audio tests.
#pragma once

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioDevice.h"

namespace audiotest {

// A sine per channel (frequencies[c] Hz) of `amplitude`, `seconds` long.
inline std::shared_ptr<const engine::AudioClip> Sine(std::vector<double> frequencies, double seconds, int rate,
                                                     float amplitude = 0.5f) {
  const auto channels = frequencies.size();
  const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));
  std::vector<float> samples(frames * channels);
  for (std::size_t i = 0; i < frames; ++i)
    for (std::size_t c = 0; c < channels; ++c)
      samples[i * channels + c] =
          amplitude *
          static_cast<float>(std::sin(2.0 * std::numbers::pi * frequencies[c] * static_cast<double>(i) / rate));
  return engine::AudioClip::FromSamples(std::move(samples), static_cast<int>(channels), rate, "sine");
}

// The same value in every sample, so the mixed output can be checked exactly.
inline std::shared_ptr<const engine::AudioClip> Constant(float value, double seconds, int rate, int channels = 1) {
  const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));
  return engine::AudioClip::FromSamples(std::vector<float>(frames * static_cast<std::size_t>(channels), value),
                                        channels, rate, "constant");
}

// An audio system on a virtual device that keeps what it renders.
struct Headless {
  explicit Headless(int rate = 48000) : audio(engine::AudioConfiguration{.sampleRate = rate}) {
    Device().SetCapture(true);
  }
  engine::VirtualAudioDevice& Device() { return dynamic_cast<engine::VirtualAudioDevice&>(audio.Device()); }
  void Advance(double seconds) { audio.OnClocksAdvanced(seconds); }
  // Renders `seconds` and returns only what they produced.
  std::vector<float> Record(double seconds) {
    Device().ClearCaptured();
    Advance(seconds);
    return Device().Captured();
  }
  engine::AudioSystem audio;
};

// A fresh directory for files a test writes, removed afterwards.
struct TempDir {
  TempDir() {
    static int made = 0;
    path = std::filesystem::temp_directory_path() /
           ("rallybeat-audio-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

}  // namespace audiotest
