// The volume track: the RMS level of every short window of the song, back to back from 0.
#pragma once

#include <vector>

#include "tools/import/SongTracks.h"

namespace tools {

class VolumeAnalyzer {
 public:
  static constexpr double kWindow = 0.1;  // seconds

  static std::vector<ValueStretch> Track(const std::vector<float>& mono, int sampleRate);
};

}  // namespace tools
