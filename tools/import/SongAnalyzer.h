// Runs every analysis of the importer over a song's mono audio and gathers the five tracks.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "tools/import/BeatTracker.h"
#include "tools/import/FrequencyFrames.h"
#include "tools/import/OnsetDetector.h"
#include "tools/import/SongTracks.h"

namespace tools {

class SongAnalyzer {
 public:
  // Hears the stage running ("onsets", "beats", ...) and the share of the whole work done, 0..1.
  using Progress = std::function<void(std::string_view stage, double done)>;

  // Makes every analyser a song of about `samples` samples needs, FFT plans included, so that
  // this can be done while the song is still being decoded. Onsets are detected in `onsetParts`
  // parts of the song side by side (0: one per spare core); the parts find exactly the onsets
  // one detector finds over the whole song.
  // Threading: make and destroy on one thread, and plan no other FFT meanwhile (FFTW's planner
  // is not thread-safe); Run starts workers of its own.
  SongAnalyzer(int sampleRate, std::size_t samples, const OnsetSettings& onsetSettings, std::size_t onsetParts = 0);
  ~SongAnalyzer();
  SongAnalyzer(const SongAnalyzer&) = delete;
  SongAnalyzer& operator=(const SongAnalyzer&) = delete;

  // The five tracks of the song's mono audio (of any length). Call once.
  SongTracks Run(const std::vector<float>& mono, const Progress& progress = {});

  // Makes the analysers and runs them.
  static SongTracks Analyze(const std::vector<float>& mono, int sampleRate, const OnsetSettings& onsetSettings,
                            const Progress& progress = {}, std::size_t onsetParts = 0);

 private:
  int sampleRate_;
  OnsetSettings onsetSettings_;
  std::vector<std::unique_ptr<OnsetDetector>> detectors_;
  std::unique_ptr<BeatTracker> beatTracker_;
  std::vector<std::unique_ptr<FrequencyFrames>> spectra_;
};

}  // namespace tools
