#include "tools/import/SongAnalyzer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "tools/import/BeatTracker.h"
#include "tools/import/ChromaAnalyzer.h"
#include "tools/import/FrequencyFrames.h"
#include "tools/import/SegmentAnalyzer.h"
#include "tools/import/VolumeAnalyzer.h"

namespace tools {
namespace {

// Onset detection is the longest stage: the song is cut into parts detected on threads of their
// own, beside the beat tracker and the spectra on theirs. Each part starts this early, so that
// its detector has settled when it reaches the stretch it keeps.
constexpr double kSettleSeconds = 1.0;
// Parts of at least this length; a shorter song is cut into fewer.
constexpr double kShortestPartSeconds = 10.0;
constexpr std::size_t kMostParts = 8;
constexpr std::size_t kMostSpectrumParts = 4;

// One part per core left beside the beats and the spectra, two at least (so that a dual-core
// machine still overlaps the onsets with the rest), none shorter than kShortestPartSeconds.
std::size_t OnsetParts(std::size_t samples, int sampleRate) {
  const unsigned cores = std::thread::hardware_concurrency();  // 0 when unknown
  const std::size_t spare = cores > 4 ? cores - 2 : 2;
  const auto longEnough = static_cast<std::size_t>(static_cast<double>(samples) / (kShortestPartSeconds * sampleRate));
  return std::clamp<std::size_t>(std::min(spare, longEnough), 1, kMostParts);
}

}  // namespace

SongTracks SongAnalyzer::Analyze(const std::vector<float>& mono, int sampleRate, const OnsetSettings& onsetSettings,
                                 const Progress& progress, std::size_t onsetParts) {
  // Every FFT plan is made on this thread before the workers start, and destroyed after they
  // end. Only this thread reports progress.
  const std::size_t parts = onsetParts > 0 ? onsetParts : OnsetParts(mono.size(), sampleRate);
  std::vector<std::unique_ptr<OnsetDetector>> detectors;
  for (std::size_t i = 0; i < parts; ++i) detectors.push_back(std::make_unique<OnsetDetector>(onsetSettings, sampleRate));
  BeatTracker beatTracker(sampleRate);
  // The spectra's frames stand alone: they are taken in parts as well.
  const std::size_t frameCount = FrequencyFrames::Count(mono.size(), sampleRate);
  const std::size_t spectrumParts = std::clamp<std::size_t>(parts / 2, 1, kMostSpectrumParts);
  std::vector<std::unique_ptr<FrequencyFrames>> spectra;
  for (std::size_t i = 0; i < spectrumParts; ++i) spectra.push_back(std::make_unique<FrequencyFrames>(sampleRate));

  // The share done of each worker: the onset parts, the beats, the spectrum parts.
  std::vector<std::atomic<double>> done(parts + 1 + spectrumParts);
  auto report = [&] {
    if (!progress) return;
    double sum = 0.0;
    for (const auto& worker : done) sum += worker.load();
    progress("analysing", sum / static_cast<double>(done.size()));
  };
  auto await = [&](auto& future) {
    while (future.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) report();
    return future.get();
  };

  const auto settle = static_cast<std::size_t>(kSettleSeconds * sampleRate);
  const auto hop = static_cast<std::size_t>(onsetSettings.Frames(sampleRate).hop);
  std::vector<std::future<std::vector<OnsetPoint>>> found;
  for (std::size_t i = 0; i < parts; ++i) {
    const std::size_t keepFrom = mono.size() * i / parts, end = mono.size() * (i + 1) / parts;
    // On the whole song's hop grid, so that once settled a part's frames are the very frames a
    // single detector would see, and it finds the same onsets.
    const std::size_t from = (keepFrom > settle ? keepFrom - settle : 0) / hop * hop;
    found.push_back(std::async(std::launch::async, [&, i, from, keepFrom, end] {
      return detectors[i]->Detect(mono, from, keepFrom, end, [&, i](double d) { done[i].store(d); });
    }));
  }
  auto beats = std::async(std::launch::async, [&] {
    return beatTracker.Track(mono, [&](double d) { done[parts].store(d); });
  });
  std::vector<std::future<std::vector<FrequencyFrame>>> frames;
  for (std::size_t i = 0; i < spectrumParts; ++i) {
    frames.push_back(std::async(std::launch::async, [&, i] {
      return spectra[i]->Analyze(mono, frameCount * i / spectrumParts, frameCount * (i + 1) / spectrumParts,
                                 [&, i](double d) { done[parts + 1 + i].store(d); });
    }));
  }

  SongTracks tracks;
  const double length = static_cast<double>(mono.size()) / sampleRate;
  tracks.volumes = VolumeAnalyzer::Track(mono, sampleRate);
  std::vector<OnsetPoint> onsets;
  for (auto& part : found) {
    const std::vector<OnsetPoint> more = await(part);
    onsets.insert(onsets.end(), more.begin(), more.end());
  }
  tracks.onsets = OnsetDetector::Finish(std::move(onsets), onsetSettings);
  tracks.beats = await(beats);
  tracks.tempo = BeatTracker::Tempo(tracks.beats);
  std::vector<FrequencyFrame> spectrumFrames;
  for (auto& part : frames) {
    const std::vector<FrequencyFrame> more = await(part);
    spectrumFrames.insert(spectrumFrames.end(), more.begin(), more.end());
  }
  tracks.chromas = ChromaAnalyzer::Track(spectrumFrames, sampleRate);
  tracks.segments = SegmentAnalyzer::Track(spectrumFrames, sampleRate, length);
  if (progress) progress("done", 1.0);
  return tracks;
}

}  // namespace tools
