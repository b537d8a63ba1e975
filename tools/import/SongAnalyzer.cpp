#include "tools/import/SongAnalyzer.h"

#include <atomic>
#include <chrono>
#include <future>

#include "tools/import/BeatTracker.h"
#include "tools/import/ChromaAnalyzer.h"
#include "tools/import/SegmentAnalyzer.h"
#include "tools/import/SpectrumFrames.h"
#include "tools/import/VolumeAnalyzer.h"

namespace tools {
namespace {

// Onset detection is the longest stage: its two halves run on two more threads while this one
// tracks beats and takes the spectra. The second half starts this early, so that the detector
// has settled when it reaches the half it keeps.
constexpr double kSettleSeconds = 1.0;

}  // namespace

SongTracks SongAnalyzer::Analyze(const std::vector<float>& mono, int sampleRate, const OnsetSettings& onsetSettings,
                                 const Progress& progress) {
  // Only this thread reports progress, and only this thread makes or destroys FFT plans: the
  // detectors are made before the workers start and destroyed after they end.
  std::atomic<double> firstDone{0.0}, secondDone{0.0};
  double ownDone = 0.0;
  auto report = [&](std::string_view stage) {
    if (progress) progress(stage, (firstDone.load() + secondDone.load() + ownDone) / 3.0);
  };

  const std::size_t middle = mono.size() / 2;
  const auto settle = static_cast<std::size_t>(kSettleSeconds * sampleRate);
  OnsetDetector first(onsetSettings, sampleRate), second(onsetSettings, sampleRate);
  auto firstHalf = std::async(std::launch::async, [&] {
    return first.Detect(mono, 0, 0, middle, [&](double done) { firstDone.store(done); });
  });
  auto secondHalf = std::async(std::launch::async, [&] {
    return second.Detect(mono, middle > settle ? middle - settle : 0, middle, mono.size(),
                         [&](double done) { secondDone.store(done); });
  });

  SongTracks tracks;
  const double length = static_cast<double>(mono.size()) / sampleRate;
  tracks.beats = BeatTracker::Track(mono, sampleRate, [&](double done) {
    ownDone = 0.7 * done;
    report("beats");
  });
  tracks.tempo = BeatTracker::Tempo(tracks.beats);
  const std::vector<SpectrumFrame> frames = SpectrumFrames::Analyze(mono, sampleRate, [&](double done) {
    ownDone = 0.7 + 0.3 * done;
    report("chroma");
  });
  tracks.chromas = ChromaAnalyzer::Track(frames, sampleRate);
  tracks.segments = SegmentAnalyzer::Track(frames, sampleRate, length);
  tracks.volumes = VolumeAnalyzer::Track(mono, sampleRate);
  ownDone = 1.0;
  for (auto* half : {&firstHalf, &secondHalf})
    while (half->wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) report("onsets");
  std::vector<OnsetPoint> onsets = firstHalf.get();
  const std::vector<OnsetPoint> later = secondHalf.get();
  onsets.insert(onsets.end(), later.begin(), later.end());
  tracks.onsets = OnsetDetector::Finish(std::move(onsets), onsetSettings);
  if (progress) progress("done", 1.0);
  return tracks;
}

}  // namespace tools
