// Finds the beats of mono audio with aubio's beat tracker (fed spectral flux over magnitude
// spectra of our own, stepping as aubio's tempo detection steps) and gives each beat the local
// tempo, measured from the intervals between the found beats (the tracker's own tempo estimate
// is coarser than the beats it places).
// The detection function (the flux, peak-picked) remembers only a few frames, so it is taken in
// parts of the song side by side; the tracker then follows it from start to end on one thread.
// Threading: make and destroy on one thread (FFTW's planner is not thread-safe); each part's
// Detect may run on a thread of its own, Follow on any one thread.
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

  // What the tracker reads of one frame: the thresholded flux, and whether the frame is silent
  // (no beat is placed in silence).
  struct Detection {
    float value = 0.0f;
    bool silent = false;
  };

  // With `parts` detection parts (at least one).
  explicit BeatTracker(int sampleRate, std::size_t parts = 1);
  ~BeatTracker();
  BeatTracker(const BeatTracker&) = delete;
  BeatTracker& operator=(const BeatTracker&) = delete;

  // The song's beats, ascending, on this thread. Call once per tracker.
  std::vector<BeatPoint> Track(const std::vector<float>& mono);

  // How many frames the tracker reads over a song of `samples` samples.
  std::size_t Frames(std::size_t samples) const;
  // The detection of frames [first, end) by part `part`, analysed from frame `from` on (the
  // frames before `first` let the part settle into the song). Call once per part. `progress`
  // (may be empty) hears the share done, 0..1.
  std::vector<Detection> Detect(std::size_t part, const std::vector<float>& mono, std::size_t from, std::size_t first,
                                std::size_t end, const std::function<void(double)>& progress = {});
  // The beats over the whole song's detection, frame after frame. Call once per tracker.
  std::vector<BeatPoint> Follow(const std::vector<Detection>& frames);

  // The song's tempo from its beats: the mean interval of the longest run of beats that keep
  // close to the median interval, so that a missed or doubled beat does not pull it. 0 with
  // fewer than two beats.
  static double Tempo(const std::vector<BeatPoint>& beats);

 private:
  struct Part;
  struct Tracking;
  int sampleRate_;
  FrameSize frames_;
  unsigned lookBack_;
  std::vector<std::unique_ptr<Part>> parts_;
  std::unique_ptr<Tracking> tracking_;
};

}  // namespace tools
