// A picture of an imported song for checking its analysis by eye: the song's title and tempo
// with a legend on top, then one row each for the segments (shaded by loudness), the beats, the
// waveform and the onsets (bars as tall as the onset is strong), over a time axis labelled in
// seconds. Drawn on an SDL surface, its text with SDL_ttf in the game's font, written with
// SDL_image.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/import/SongTracks.h"

namespace tools {

class WaveformPlot {
 public:
  static constexpr double kPixelsPerSecond = 20.0;
  static constexpr int kMaxWidth = 16000;

  // Where things are drawn: rows top to bottom, and the column of a time.
  struct Layout {
    int width = 0;
    int height = 0;
    int left = 0;  // the plot's first column: time 0
    double pixelsPerSecond = 0.0;
    int segmentsTop = 0, segmentsBottom = 0;
    int beatsTop = 0, beatsBottom = 0;
    int waveTop = 0, waveBottom = 0;
    int onsetsTop = 0, onsetsBottom = 0;
    int axisTop = 0;
    int X(double seconds) const;
    static Layout For(double seconds);
  };

  struct Colors {
    static constexpr unsigned kBackground = 0x12141c, kGrid = 0x373c4c, kText = 0xe6e8f0, kWave = 0x5aaae6,
                              kOnset = 0xfaa028, kBeat = 0xe63c50, kSegment = 0x6c5ca8;
  };

  static bool Write(const std::filesystem::path& png, const std::string& title, const std::vector<float>& mono,
                    int sampleRate, const SongTracks& tracks, std::string* error);
};

}  // namespace tools
