// Audio files to drop on the game, written by the tests that drop them: a song (a bright click
// every half second over a soft A, which the importer takes) or silence (which it refuses).
#pragma once

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <numbers>
#include <vector>

#include "tools/audio/AudioFile.h"

namespace testsupport {

constexpr int kDropAudioRate = 44100;

// Stereo samples of `seconds` of the song, or of silence.
inline std::vector<float> DropAudio(double seconds, bool silent) {
  const auto frames = static_cast<std::size_t>(seconds * kDropAudioRate);
  std::vector<float> pcm(frames * 2, 0.0f);
  if (silent) return pcm;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kDropAudioRate;
    const double since = std::fmod(t, 0.5);
    const double s = 0.8 * std::exp(-since / 0.004) * std::sin(2.0 * std::numbers::pi * 2500.0 * since) +
                     0.15 * std::sin(2.0 * std::numbers::pi * 440.0 * t);
    pcm[2 * i] = pcm[2 * i + 1] = static_cast<float>(s);
  }
  return pcm;
}

// Writes it as a WAV file.
inline bool WriteDropAudio(const std::filesystem::path& file, double seconds, bool silent) {
  return tools::AudioFile::WriteWav(file, DropAudio(seconds, silent), kDropAudioRate, 2, nullptr);
}

}  // namespace testsupport
