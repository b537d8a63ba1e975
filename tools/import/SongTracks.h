// The five analysis tracks of a song as the importer finds them, in seconds of the audio, each
// ascending by timestamp. They are written to song.json with the same field names.
#pragma once

#include <vector>

namespace tools {

struct OnsetPoint {
  double timestamp = 0.0;
  double strength = 0.0;  // 0..1, how pronounced the onset is within the song
};

struct BeatPoint {
  double timestamp = 0.0;
  double bpm = 0.0;  // the local tempo around this beat
};

struct ChromaStretch {
  double timestamp = 0.0;
  double length = 0.0;
  int note = 0;  // pitch class, 0 = A .. 11 = G sharp
};

struct ValueStretch {
  double timestamp = 0.0;
  double length = 0.0;
  double value = 0.0;
};

struct SongTracks {
  std::vector<OnsetPoint> onsets;
  std::vector<BeatPoint> beats;
  std::vector<ChromaStretch> chromas;
  std::vector<ValueStretch> segments;
  std::vector<ValueStretch> volumes;
  double tempo = 0.0;  // the song's tempo in BPM, from its beat intervals
};

}  // namespace tools
