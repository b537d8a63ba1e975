// An analysis frame set in seconds and counted in samples at the song's own rate, so that every
// analysis sees the same stretches of time whatever the file's sample rate. The importer's sizes
// were tuned on 44.1 kHz audio, where they come out as the tuned sample counts exactly.
#pragma once

namespace tools {

struct FrameSize {
  static constexpr double kTunedRate = 44100.0;

  int window = 0;     // samples: the nearest even size FFTW transforms quickly (factors 2, 3, 5, 7)
  int hop = 0;        // samples between frames, at least 1
  float gain = 1.0f;  // scales a spectrum's magnitudes to those of the tuned window (1 at 44.1 kHz)

  static FrameSize At(double windowSeconds, double hopSeconds, int sampleRate);
  // Seconds from `samples` at the tuned rate.
  static constexpr double Tuned(int samples) { return samples / kTunedRate; }
};

}  // namespace tools
