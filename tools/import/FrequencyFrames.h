// Short-time spectra of mono audio, reduced to what the chroma and segment tracks need: per
// frame a 12-class chroma vector, band energies, the spectral centroid and the loudness.
// Frame i is centred on sample i × hop and stands for the audio from half a hop before to
// half a hop after its centre.
// Threading: make and destroy on one thread (FFTW's planner is not thread-safe); Analyze may run
// on any thread.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "tools/import/FrameSize.h"
#include "tools/import/RealFft.h"

namespace tools {

struct FrequencyFrame {
  double time = 0.0;              // the frame's centre, seconds
  double rms = 0.0;               // of the samples the frame stands for
  std::array<double, 12> chroma{};  // pitch class energy, 0 = A
  std::array<double, 4> bands{};    // energy below 250 Hz, 250–2000 Hz, 2–6 kHz, above 6 kHz
  double centroid = 0.0;          // Hz
};

class FrequencyFrames {
 public:
  static constexpr double kWindow = FrameSize::Tuned(8192);  // seconds
  static constexpr double kHop = FrameSize::Tuned(4096);

  explicit FrequencyFrames(int sampleRate);
  ~FrequencyFrames();
  FrequencyFrames(const FrequencyFrames&) = delete;
  FrequencyFrames& operator=(const FrequencyFrames&) = delete;

  // Frames [first, end) of the song (at most its last one); each frame stands alone, so parts of a
  // song can be analysed side by side and put together.
  std::vector<FrequencyFrame> Analyze(const std::vector<float>& mono, std::size_t first, std::size_t end,
                                      const std::function<void(double)>& progress = {});
  // How many frames a song of `samples` samples has.
  static std::size_t Count(std::size_t samples, int sampleRate) {
    return samples / static_cast<std::size_t>(Size(sampleRate).hop) + 1;
  }
  // Seconds each frame stands for.
  static double FrameLength(int sampleRate) { return static_cast<double>(Size(sampleRate).hop) / sampleRate; }

 private:
  static FrameSize Size(int sampleRate) { return FrameSize::At(kWindow, kHop, sampleRate); }
  int sampleRate_;
  FrameSize size_;
  RealFft fft_;
};

}  // namespace tools
