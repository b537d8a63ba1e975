/*
 * Builds song.json in two steps: Make gathers the song's info and tracks into a JSON object with
 * rounded numbers, and Text calls Make and lays the result out itself. Text prints whatever
 * members Make set, in the order Make set them, so a new member needs a change in Make alone. The
 * tempo in SongTracks is not written.
 */
#include "tools/import/SongJson.h"

#include <cmath>

namespace tools {
namespace {

// Times to 10 µs and values to a few digits: far below what anyone hears, and a file that
// stays readable.
double Round(double value, double scale) { return std::round(value * scale) / scale; }
// Works in steps of 1e-5 s: 1.2345678 becomes 123456.78, rounds to 123457 and is stored as
// 1.23457.
double Time(double seconds) { return Round(seconds, 1e5); }

}  // namespace

nlohmann::ordered_json SongJson::Make(const SongInfo& info, const SongTracks& tracks) {
  nlohmann::ordered_json onsets = nlohmann::ordered_json::array();
  for (const auto& o : tracks.onsets)
    onsets.push_back({{"timestamp", Time(o.timestamp)}, {"strength", Round(o.strength, 1e4)}});
  nlohmann::ordered_json beats = nlohmann::ordered_json::array();
  for (const auto& b : tracks.beats) beats.push_back({{"timestamp", Time(b.timestamp)}, {"bpm", Round(b.bpm, 1e3)}});
  nlohmann::ordered_json chromas = nlohmann::ordered_json::array();
  for (const auto& c : tracks.chromas)
    chromas.push_back({{"timestamp", Time(c.timestamp)}, {"length", Time(c.length)}, {"note", c.note}});
  auto values = [](const std::vector<ValueStretch>& stretches) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& v : stretches)
      list.push_back({{"timestamp", Time(v.timestamp)}, {"length", Time(v.length)}, {"value", Round(v.value, 1e5)}});
    return list;
  };
  // ordered_json keeps insertion order, so the order of these assignments is the order in the
  // file.
  nlohmann::ordered_json song;
  song["title"] = info.title;
  song["isUnlocked"] = info.isUnlocked;
  song["fileName"] = info.fileName;
  song["audioClip"] = info.audioClip;
  song["onsets"] = std::move(onsets);
  song["beats"] = std::move(beats);
  song["chromas"] = std::move(chromas);
  song["segments"] = values(tracks.segments);
  song["volumes"] = values(tracks.volumes);
  return song;
}

std::string SongJson::Text(const SongInfo& info, const SongTracks& tracks) {
  const nlohmann::ordered_json song = Make(info, tracks);
  std::string text = "{\n";
  bool firstMember = true;
  for (const auto& [key, value] : song.items()) {
    text += firstMember ? "  " : ",\n  ";
    firstMember = false;
    // Dumping the key as a JSON string adds its quotes and escapes.
    text += nlohmann::ordered_json(key).dump() + ": ";
    // An empty track stays on the member's line as []; a filled one gets a line per record.
    if (!value.is_array() || value.empty()) {
      text += value.dump();
      continue;
    }
    text += "[\n";
    for (std::size_t i = 0; i < value.size(); ++i)
      text += "    " + value[i].dump() + (i + 1 < value.size() ? ",\n" : "\n");
    text += "  ]";
  }
  return text + "\n}\n";
}

}  // namespace tools
