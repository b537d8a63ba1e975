// Finds note onsets with their strengths in mono audio: a spectral descriptor (spectral flux of
// our own, see MagnitudeFlux, or any other of aubio's) and aubio's peak picker over magnitude
// spectra of our own (see MagnitudeAnalyzer), deciding as aubio's onset detector decides.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/import/FrameSize.h"
#include "tools/import/HeardOnsets.h"
#include "tools/import/SongTracks.h"

namespace tools {

// Sizes are in seconds, the same at any sample rate. Measured on the demo songs (every note start of every instrument,
// merged within 30 ms, as the truth; ±50 ms): specflux over a 2048-sample window with light log compression and no
// whitening kept the onsets that follow a snare, which whitening and strong compression lose;
// a low threshold with a strength floor found the soft notes without the flutter of held
// chords in quiet passages.
struct OnsetSettings {
  std::string method = "specflux";
  float threshold = 0.1f;     // aubio's peak-picking threshold
  double window = FrameSize::Tuned(2048);  // FFT window, seconds
  double hop = FrameSize::Tuned(256);      // seconds between analysis frames
  double minimumGap = 0.030;  // seconds; closer onsets are one
  float silence = -60.0f;     // dB; quieter frames report no onset
  // aubio's adaptive spectral whitening, and log compression of the spectrum (0: none).
  bool whitening = false;
  float compression = 1.0f;
  // Onsets weaker than this share of the song's typical strong onset are dropped, and so are
  // those whose descriptor stays below descriptorFloor whatever the song: a swelling drone
  // has only faint ones, which scaling alone would make look strong. (With this method and
  // compression, the demo songs' onsets reach 20 to 400; a drone's stay below 0.5.)
  double strengthFloor = 0.05;
  double descriptorFloor = 1.0;
  // aubio reports an onset this many seconds after it begins; subtracted from every time.
  // Unset: half the window (the frame's centre) plus one hop (the peak picker looks one frame
  // ahead), which matched the demo songs' truth to within a millisecond.
  std::optional<double> delay;
  // Which of the onsets found the song's onset track keeps, once the beats are known. Measured
  // on three real tracks (scripts/measure-rally-onsets.sh) and the demo songs
  // (scripts/evaluate-bundled-songs.sh): the share of flights landing within 50 ms of a beat or
  // on a top-third onset rose from 57, 57, 41 % to 60, 60, 60 %, while the demo songs' drums
  // and bass are found as well as before or better (F 0.957, 0.957, 0.945, 0.973 before;
  // 0.989, 0.960, 0.980, 0.973 after: what goes is mostly faint flutter of the chords).
  HeardOnsetSettings heard;

  FrameSize Frames(int sampleRate) const { return FrameSize::At(window, hop, sampleRate); }
  double DelaySeconds(int sampleRate) const {
    const FrameSize frames = Frames(sampleRate);
    const int delayFrames = frames.window / 2 + frames.hop;
    return delay ? *delay : delayFrames / static_cast<double>(sampleRate);
  }
};

// Threading: make and destroy detectors on one thread (FFTW's planner is not thread-safe);
// Detect may run on any thread, one detector per thread.
class OnsetDetector {
 public:
  OnsetDetector(const OnsetSettings& settings, int sampleRate);
  ~OnsetDetector();
  OnsetDetector(const OnsetDetector&) = delete;
  OnsetDetector& operator=(const OnsetDetector&) = delete;

  // False when aubio does not know the method.
  bool Valid() const { return parts_ != nullptr; }

  // The onsets in samples [keepFrom, end) of the song, analysed from sample `from` on (the
  // samples before keepFrom let the detector settle into a part cut from the middle), with
  // their raw descriptor strengths. Call once per detector. `progress` (may be empty) hears
  // the share done, 0..1.
  std::vector<OnsetPoint> Detect(const std::vector<float>& mono, std::size_t from, std::size_t keepFrom,
                                 std::size_t end, const std::function<void(double)>& progress = {});

  // Puts the parts' onsets together: ascending, strengths scaled so the song's typical strong
  // onset is 1, the faintest dropped, and of onsets closer than the minimum gap the strongest.
  static std::vector<OnsetPoint> Finish(std::vector<OnsetPoint> onsets, const OnsetSettings& settings);

  // The whole song on this thread.
  static std::vector<OnsetPoint> DetectAll(const std::vector<float>& mono, int sampleRate,
                                           const OnsetSettings& settings);

 private:
  struct Parts;
  OnsetSettings settings_;
  int sampleRate_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace tools
