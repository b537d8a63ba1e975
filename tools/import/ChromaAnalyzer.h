// The chroma track: the dominant pitch class of each stretch of the song, from the spectrum
// frames. Silent frames belong to no stretch.
#pragma once

#include <vector>

#include "tools/import/FrequencyFrames.h"
#include "tools/import/SongTracks.h"

namespace tools {

class ChromaAnalyzer {
 public:
  // `silenceRms`: frames quieter than this have no pitch.
  static std::vector<ChromaStretch> Track(const std::vector<FrequencyFrame>& frames, int sampleRate,
                                          double silenceRms = 1e-3);
};

}  // namespace tools
