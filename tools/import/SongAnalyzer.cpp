#include "tools/import/SongAnalyzer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "engine/audio/FftPlanning.h"
#include "tools/import/ChromaAnalyzer.h"
#include "tools/import/SegmentAnalyzer.h"
#include "tools/import/VolumeAnalyzer.h"

namespace tools {
namespace {

// Onset detection is the longest stage: the song is cut into parts detected on threads of their
// own, beside the parts of the beats' detection function and of the spectra on theirs (half as
// many of each, at most kMostSideParts). Each onset or beat part starts this early, so that its
// detector has settled when it reaches the stretch it keeps.
constexpr double kSettleSeconds = 1.0;
// Parts of at least this length; a shorter song is cut into fewer.
constexpr double kShortestPartSeconds = 10.0;
constexpr std::size_t kMostParts = 8;
constexpr std::size_t kMostSideParts = 4;

// One part per core left beside the beats and the spectra, two at least (so that a dual-core
// machine still overlaps the onsets with the rest), none shorter than kShortestPartSeconds.
std::size_t OnsetParts(std::size_t samples, int sampleRate) {
  const unsigned cores = std::thread::hardware_concurrency();  // 0 when unknown
  const std::size_t spare = cores > 4 ? cores - 2 : 2;
  const auto longEnough = static_cast<std::size_t>(static_cast<double>(samples) / (kShortestPartSeconds * sampleRate));
  return std::clamp<std::size_t>(std::min(spare, longEnough), 1, kMostParts);
}

}  // namespace

SongAnalyzer::SongAnalyzer(int sampleRate, std::size_t samples, const OnsetSettings& onsetSettings,
                           std::size_t onsetParts)
    : sampleRate_(sampleRate), onsetSettings_(onsetSettings) {
  // Its analysers plan transforms (aubio's and ours) while the game may be planning its own.
  engine::FftPlanning::MakeThreadSafe();
  const std::size_t parts = onsetParts > 0 ? onsetParts : OnsetParts(samples, sampleRate);
  for (std::size_t i = 0; i < parts; ++i)
    detectors_.push_back(std::make_unique<OnsetDetector>(onsetSettings, sampleRate));
  // The beats' detection function and the spectra's frames are taken in parts as well.
  const std::size_t sideParts = std::clamp<std::size_t>(parts / 2, 1, kMostSideParts);
  beatTracker_ = std::make_unique<BeatTracker>(sampleRate, sideParts);
  for (std::size_t i = 0; i < sideParts; ++i) spectra_.push_back(std::make_unique<FrequencyFrames>(sampleRate));
}

SongAnalyzer::~SongAnalyzer() = default;

SongTracks SongAnalyzer::Analyze(const std::vector<float>& mono, int sampleRate, const OnsetSettings& onsetSettings,
                                 const Progress& progress, std::size_t onsetParts) {
  SongAnalyzer analyzer(sampleRate, mono.size(), onsetSettings, onsetParts);
  return analyzer.Run(mono, progress);
}

SongTracks SongAnalyzer::Run(const std::vector<float>& mono, const Progress& progress) {
  // Every FFT plan was made on the constructor's thread; only this thread reports progress.
  const int sampleRate = sampleRate_;
  const OnsetSettings& onsetSettings = onsetSettings_;
  const std::size_t parts = detectors_.size(), sideParts = spectra_.size();
  auto& detectors = detectors_;
  auto& spectra = spectra_;
  BeatTracker& beatTracker = *beatTracker_;
  const std::size_t frameCount = FrequencyFrames::Count(mono.size(), sampleRate);

  // The share done of each worker: the onset parts, the beat parts, the spectrum parts.
  std::vector<std::atomic<double>> done(parts + 2 * sideParts);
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
  // Each future's parts put together in order.
  auto join = [&](auto& futures) {
    decltype(futures.front().get()) whole;
    for (auto& part : futures) {
      const auto more = await(part);
      whole.insert(whole.end(), more.begin(), more.end());
    }
    return whole;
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
  const std::size_t beatFrames = beatTracker.Frames(mono.size());
  const auto beatSettle = static_cast<std::size_t>(kSettleSeconds / BeatTracker::kHop) + 1;
  std::vector<std::future<std::vector<BeatTracker::Detection>>> detected;
  for (std::size_t i = 0; i < sideParts; ++i) {
    const std::size_t first = beatFrames * i / sideParts, end = beatFrames * (i + 1) / sideParts;
    const std::size_t from = first > beatSettle ? first - beatSettle : 0;
    detected.push_back(std::async(std::launch::async, [&, i, from, first, end] {
      return beatTracker.Detect(i, mono, from, first, end, [&, i](double d) { done[parts + i].store(d); });
    }));
  }
  std::vector<std::future<std::vector<FrequencyFrame>>> frames;
  for (std::size_t i = 0; i < sideParts; ++i) {
    frames.push_back(std::async(std::launch::async, [&, i] {
      return spectra[i]->Analyze(mono, frameCount * i / sideParts, frameCount * (i + 1) / sideParts,
                                 [&, i](double d) { done[parts + sideParts + i].store(d); });
    }));
  }

  SongTracks tracks;
  const double length = static_cast<double>(mono.size()) / sampleRate;
  tracks.volumes = VolumeAnalyzer::Track(mono, sampleRate);
  // The tracker follows the beats while the onsets and spectra are still being taken.
  const std::vector<BeatTracker::Detection> detection = join(detected);
  auto beats = std::async(std::launch::async, [&] { return beatTracker.Follow(detection); });
  std::vector<OnsetPoint> onsets = OnsetDetector::Finish(join(found), onsetSettings);
  const std::vector<FrequencyFrame> spectrumFrames = join(frames);
  tracks.chromas = ChromaAnalyzer::Track(spectrumFrames, sampleRate);
  tracks.segments = SegmentAnalyzer::Track(spectrumFrames, sampleRate, length);
  tracks.beats = await(beats);
  tracks.onsets = HeardOnsets::Select(onsets, tracks.beats, onsetSettings.heard);
  tracks.tempo = BeatTracker::Tempo(tracks.beats);
  if (progress) progress("done", 1.0);
  return tracks;
}

}  // namespace tools
