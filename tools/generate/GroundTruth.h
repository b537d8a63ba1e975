// The exact times of every note the generator rendered, by instrument, with the song's tempo
// and sections: written beside a demo song's audio as truth.json, and read back to measure the
// importer against it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/generate/Score.h"

namespace tools {

class GroundTruth {
 public:
  // Note starts merged this close together count as one onset: a kick, a bass note and a
  // chord struck together are one event to the ear.
  static constexpr double kMergeWindow = 0.030;

  static GroundTruth FromScore(const Score& score);
  static std::optional<GroundTruth> Read(const std::filesystem::path& file, std::string* error);
  nlohmann::json ToJson() const;

  // Every note start of every instrument, ascending, merged within `mergeWindow` (a group
  // keeps its first time).
  std::vector<double> Onsets(double mergeWindow = kMergeWindow) const;

  std::string song;
  double bpm = 0.0;
  double length = 0.0;
  std::vector<Section> sections;
  std::map<std::string, std::vector<double>> noteTimes;  // by instrument name, ascending
  std::map<std::string, std::vector<int>> notePitches;   // MIDI notes of pitched instruments
  std::map<std::string, std::vector<double>> noteLengths;  // seconds held, pitched instruments
};

}  // namespace tools
