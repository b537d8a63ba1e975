// A picture of an imported song for checking the analysis by eye: the waveform, a tick for
// every beat above it, and a bar for every onset below it, as tall as the onset is strong.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/import/SongTracks.h"

namespace tools {

class WaveformPlot {
 public:
  static constexpr int kHeight = 360;
  static constexpr double kPixelsPerSecond = 20.0;

  static bool Write(const std::filesystem::path& png, const std::vector<float>& mono, int sampleRate,
                    const SongTracks& tracks, std::string* error);
};

}  // namespace tools
