// Checks that a parsed song.json has the shape the game's song loader reads: the four header
// members and the five tracks, every record with exactly its fields, finite numbers, strictly
// ascending timestamps, positive lengths and pitch classes 0-11.
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rbtest {

// The first problem found, or empty.
inline std::string SongShapeProblem(const nlohmann::json& song) {
  if (!song.is_object()) return "not an object";
  const std::set<std::string> members{"title", "isUnlocked", "fileName", "audioClip", "onsets",
                                      "beats", "chromas",    "segments", "volumes"};
  for (const auto& [key, value] : song.items())
    if (!members.count(key)) return "unexpected member " + key;
  // With the check above, this makes the member set exact. It must precede the lookups below,
  // because operator[] on a const object needs the key to exist.
  for (const auto& key : members)
    if (!song.contains(key)) return "missing member " + key;
  if (!song["title"].is_string() || !song["fileName"].is_string() || !song["audioClip"].is_string())
    return "title, fileName and audioClip must be strings";
  if (!song["isUnlocked"].is_boolean()) return "isUnlocked must be a boolean";

  const std::map<std::string, std::vector<std::string>> fields{{"onsets", {"timestamp", "strength"}},
                                                               {"beats", {"timestamp", "bpm"}},
                                                               {"chromas", {"timestamp", "length", "note"}},
                                                               {"segments", {"timestamp", "length", "value"}},
                                                               {"volumes", {"timestamp", "length", "value"}}};
  // The map goes through the tracks by name, so a problem in beats is reported before one in
  // onsets.
  for (const auto& [track, names] : fields) {
    if (!song[track].is_array()) return track + " is not an array";
    // Restarts for each track, and lies below zero so that a first record at 0.0 passes.
    double last = -1.0;
    for (std::size_t i = 0; i < song[track].size(); ++i) {
      const auto& record = song[track][i];
      const std::string where = track + "[" + std::to_string(i) + "]";
      // An equal count here and every name found below leave no room for an extra field.
      if (!record.is_object() || record.size() != names.size()) return where + " has other fields";
      for (const auto& name : names) {
        if (!record.contains(name) || !record[name].is_number()) return where + "." + name + " is not a number";
        // A NaN would pass the order check below, since both of its comparisons are false for NaN.
        if (!std::isfinite(record[name].get<double>())) return where + "." + name + " is not finite";
      }
      const double t = record["timestamp"].get<double>();
      // Equal times fail too: 1.0 followed by 1.0 in beats is reported at beats[1].
      if (t < 0.0 || t <= last) return where + " is not after the record before it";
      last = t;
      if (record.contains("length") && record["length"].get<double>() <= 0.0) return where + ".length is not positive";
      if (record.contains("note")) {
        // A note stored as 3.0 fails here. Without this check, get<int>() would cut 11.5 down to
        // 11 and let it pass.
        if (!record["note"].is_number_integer()) return where + ".note is not an integer";
        const int note = record["note"].get<int>();
        if (note < 0 || note > 11) return where + ".note is not a pitch class";
      }
    }
  }
  // Empty tracks get here too, as they have no records to check.
  return {};
}

}  // namespace rbtest
