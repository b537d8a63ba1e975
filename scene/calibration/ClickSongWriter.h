// Writes playable song folders made of clicks: a song.json with the onset times and a WAV in
// which a short click sounds at every onset, louder for stronger onsets. Tests, benchmarks and
// the demo run play these songs, whose onsets are known exactly. Any thread; no shared state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "music/SongData.h"

class ClickSongWriter {
 public:
  ClickSongWriter() = delete;

  struct Song {
    std::string title = "Click Track";
    std::vector<Halvex::OnsetRecord> onsets;  // ascending timestamps, seconds
    double tailSeconds = 2.0;                 // audio after the last onset
    int sampleRate = 48000;
  };

  // Onsets every `interval` seconds from `first` up to `until` (inclusive), strength 1.
  static std::vector<Halvex::OnsetRecord> EvenOnsets(float first, float interval, float until);
  // Onsets from `first` up to `until` whose gaps are drawn from {0.25, 0.375, 0.5} s with a
  // fixed generator seeded by `seed`, strengths from 0.3 to 1: a busier track, the same for a
  // seed on every machine.
  static std::vector<Halvex::OnsetRecord> VariedOnsets(float first, float until, std::uint64_t seed);

  // The song's audio: mono samples at its rate, a click at every onset and the tail after the last.
  static std::vector<float> RenderClicks(const Song& song);

  // Writes <folder>/song.json and <folder>/clicks.wav, creating the folder. The song carries one
  // chroma record, a beat per onset, one segment and one volume record besides the onsets. On
  // failure returns false with `error` naming the file.
  static bool Write(const std::filesystem::path& folder, const Song& song, std::string* error);
};
