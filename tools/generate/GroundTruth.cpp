/*
 * Sorts a score's notes into lists per instrument, writes them as JSON and reads them back.
 * FromScore and Read fill the same maps, and ToJson and Onsets work from those. An instrument's
 * pitches and lengths are stored together or not at all, and both writing and reading rely on
 * that.
 */
#include "tools/generate/GroundTruth.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/JsonFile.h"

namespace tools {
namespace {

// Microseconds are far finer than any onset measure and keep the file readable.
double Micro(double seconds) { return std::round(seconds * 1e6) / 1e6; }

}  // namespace

GroundTruth GroundTruth::FromScore(const Score& score) {
  GroundTruth truth;
  truth.song = score.name;
  truth.bpm = score.bpm;
  truth.length = score.length;
  truth.sections = score.sections;
  // Notes are appended in score order, so each instrument's times ascend because the score's notes
  // do.
  for (const NoteEvent& note : score.notes) {
    const std::string name(InstrumentName(note.instrument));
    truth.noteTimes[name].push_back(note.time);
    // Drums have midi 0 and get a times list only.
    if (note.midi > 0) {
      truth.notePitches[name].push_back(note.midi);
      truth.noteLengths[name].push_back(note.duration);
    }
  }
  return truth;
}

nlohmann::json GroundTruth::ToJson() const {
  nlohmann::json sectionList = nlohmann::json::array();
  for (const Section& s : sections)
    sectionList.push_back({{"name", s.name}, {"start", Micro(s.start)}, {"length", Micro(s.length)}});
  nlohmann::json notes = nlohmann::json::object();
  for (const auto& [name, times] : noteTimes) {
    nlohmann::json entry;
    nlohmann::json timeList = nlohmann::json::array();
    for (double t : times) timeList.push_back(Micro(t));
    entry["times"] = std::move(timeList);
    // Searched with find, because operator[] would add empty entries and cannot be used in a const
    // method. Having pitches implies having lengths, so the at() below finds its entry.
    if (auto pitches = notePitches.find(name); pitches != notePitches.end()) {
      entry["midi"] = pitches->second;
      nlohmann::json lengthList = nlohmann::json::array();
      for (double d : noteLengths.at(name)) lengthList.push_back(Micro(d));
      entry["lengths"] = std::move(lengthList);
    }
    notes[name] = std::move(entry);
  }
  // Times and lengths are rounded to microseconds, but the tempo is written as it is.
  return {{"song", song}, {"bpm", bpm}, {"length", Micro(length)}, {"sections", sectionList}, {"notes", notes}};
}

std::optional<GroundTruth> GroundTruth::Read(const std::filesystem::path& file, std::string* error) {
  auto json = engine::JsonFile::Read(file, error);
  if (!json) return std::nullopt;
  // A missing key or a wrong type throws a json exception, so one handler covers every field and a
  // half-filled result is never returned.
  try {
    GroundTruth truth;
    truth.song = json->at("song").get<std::string>();
    truth.bpm = json->at("bpm").get<double>();
    truth.length = json->at("length").get<double>();
    for (const auto& s : json->at("sections"))
      truth.sections.push_back(
          {s.at("name").get<std::string>(), s.at("start").get<double>(), s.at("length").get<double>()});
    for (const auto& [name, entry] : json->at("notes").items()) {
      truth.noteTimes[name] = entry.at("times").get<std::vector<double>>();
      // An entry with "midi" must have "lengths" too, or the whole file is refused.
      if (entry.contains("midi")) {
        truth.notePitches[name] = entry.at("midi").get<std::vector<int>>();
        truth.noteLengths[name] = entry.at("lengths").get<std::vector<double>>();
      }
    }
    return truth;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = file.string() + ": not a ground-truth file: " + e.what();
    return std::nullopt;
  }
}

std::vector<double> GroundTruth::Onsets(double mergeWindow) const {
  std::vector<double> all;
  for (const auto& [name, times] : noteTimes) all.insert(all.end(), times.begin(), times.end());
  // The lists were joined instrument by instrument, and the merge below compares neighbours in
  // time.
  std::sort(all.begin(), all.end());
  std::vector<double> merged;
  // The gap is measured from the last kept time, not from the previous note. With a window of
  // 0.030, times 1.000, 1.020 and 1.040 give 1.000 and 1.040, so a dense run does not collapse
  // into one onset.
  for (double t : all)
    if (merged.empty() || t - merged.back() > mergeWindow) merged.push_back(t);
  return merged;
}

}  // namespace tools
