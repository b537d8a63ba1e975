// Runs every analysis of the importer over a song's mono audio and gathers the five tracks.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "tools/import/OnsetDetector.h"
#include "tools/import/SongTracks.h"

namespace tools {

class SongAnalyzer {
 public:
  // Hears the stage running ("onsets", "beats", ...) and the share of the whole work done, 0..1.
  using Progress = std::function<void(std::string_view stage, double done)>;

  // Onsets are detected in `onsetParts` parts of the song side by side (0: one per spare core);
  // the parts find exactly the onsets one detector finds over the whole song.
  static SongTracks Analyze(const std::vector<float>& mono, int sampleRate, const OnsetSettings& onsetSettings,
                            const Progress& progress = {}, std::size_t onsetParts = 0);
};

}  // namespace tools
