// The segment track: the song cut where its sound changes (loudness or timbre: a part comes in
// or drops out), each segment valued by its loudness relative to the song's loudest segment.
// The segments cover the song back to back from 0 to its end.
#pragma once

#include <vector>

#include "tools/import/FrequencyFrames.h"
#include "tools/import/SongTracks.h"

namespace tools {

class SegmentAnalyzer {
 public:
  static constexpr double kShortest = 4.0;  // seconds: no segment is shorter (but a short song)

  static std::vector<ValueStretch> Track(const std::vector<FrequencyFrame>& frames, int sampleRate, double songLength);
};

}  // namespace tools
