// Finds the beats of mono audio with aubio's beat tracker and gives each beat the local tempo,
// measured from the intervals between the found beats (the tracker's own tempo estimate is
// coarser than the beats it places).
#pragma once

#include <functional>
#include <vector>

#include "tools/import/SongTracks.h"

namespace tools {

class BeatTracker {
 public:
  static constexpr int kBufferSize = 1024;
  static constexpr int kHopSize = 512;

  static std::vector<BeatPoint> Track(const std::vector<float>& mono, int sampleRate,
                                      const std::function<void(double)>& progress = {});

  // The song's tempo from its beats: the mean interval of the longest run of beats that keep
  // close to the median interval, so that a missed or doubled beat does not pull it. 0 with
  // fewer than two beats.
  static double Tempo(const std::vector<BeatPoint>& beats);
};

}  // namespace tools
