// Finds the beats of mono audio with aubio's beat tracker (fed spectral flux over magnitude
// spectra of our own, stepping as aubio's tempo detection steps) and gives each beat the local
// tempo, measured from the intervals between the found beats (the tracker's own tempo estimate
// is coarser than the beats it places).
// Threading: make and destroy on one thread (FFTW's planner is not thread-safe); Track may run
// on any thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tools/import/FrameSize.h"
#include "tools/import/SongTracks.h"

namespace tools {

class BeatTracker {
 public:
  // aubio's own sizes for its tempo detection, in seconds.
  static constexpr double kWindow = FrameSize::Tuned(1024);
  static constexpr double kHop = FrameSize::Tuned(512);

  explicit BeatTracker(int sampleRate);
  ~BeatTracker();
  BeatTracker(const BeatTracker&) = delete;
  BeatTracker& operator=(const BeatTracker&) = delete;

  // The song's beats, ascending. Call once per tracker. `progress` (may be empty) hears the
  // share done, 0..1.
  std::vector<BeatPoint> Track(const std::vector<float>& mono, const std::function<void(double)>& progress = {});

  // The song's tempo from its beats: the mean interval of the longest run of beats that keep
  // close to the median interval, so that a missed or doubled beat does not pull it. 0 with
  // fewer than two beats.
  static double Tempo(const std::vector<BeatPoint>& beats);

 private:
  struct Parts;
  int sampleRate_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace tools
