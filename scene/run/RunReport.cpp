/*
 * Turns a run's collected data into one JSON object and writes it out as indented text. ToJson
 * goes through the fields in a fixed order, which ordered_json keeps, and gives every key in every
 * report: an optional without a value becomes null instead of being left out. Enum values are
 * written as words, so a reader does not depend on their numeric order. Write builds the text
 * through ToJson on each call and reports failure by its return value and an optional message.
 */
#include "scene/run/RunReport.h"

#include "engine/platform/OutputFile.h"

namespace {

// Both branches are wrapped in the JSON type because a conditional expression needs one common
// type for a number and a null.
nlohmann::ordered_json OrNull(const std::optional<double>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

const char* RunReport::TargetName(DestinationTargets target) {
  switch (target) {
    case DestinationTargets::AI: return "AI";
    case DestinationTargets::FromAIMiddle: return "FromAIMiddle";
    case DestinationTargets::FromPlayerMiddle: return "FromPlayerMiddle";
    case DestinationTargets::Player: return "Player";
    case DestinationTargets::MissShotAI: return "MissShotAI";
    case DestinationTargets::MissShotPlayer: return "MissShotPlayer";
    case DestinationTargets::SuperShot: return "SuperShot";
  }
  // Reached only by a value outside the enumerators above. With no default in the switch, a
  // compiler can still warn when a new target is added without a name.
  return "unknown";
}

nlohmann::ordered_json RunReport::ToJson() const {
  using Json = nlohmann::ordered_json;
  Json out = Json::object();
  out["song"] = song;
  out["seed"] = seed;
  switch (endReason) {
    case EndReason::completed: out["endReason"] = "completed"; break;
    case EndReason::failed: out["endReason"] = "failed"; break;
    case EndReason::none: out["endReason"] = nullptr; break;
  }
  out["progress"] = progress;
  out["stars"] = stars;
  out["storedRecord"] = storedRecord ? Json(*storedRecord) : Json(nullptr);
  // The last branch takes whatever the three tests before it did not match, so a status added to
  // the enum would be reported as memoryOnly until it gets a test here.
  out["storeStatus"] = storeStatus == StoreStatus::persistent   ? "persistent"
                       : storeStatus == StoreStatus::saveFailed ? "saveFailed"
                       : storeStatus == StoreStatus::readOnly   ? "readOnly"
                                                                : "memoryOnly";
  out["storeProblem"] = storeProblem ? Json(*storeProblem) : Json(nullptr);
  Json flightList = Json::array();
  for (const Flight& flight : flights) {
    // aimedAudioTime is the flight's stored `aimed` value, not startAudioTime + duration worked
    // out here, so the two need not agree in a report.
    flightList.push_back(Json{{"target", TargetName(flight.target)},
                              {"startAudioTime", flight.startAudioTime},
                              {"duration", flight.duration},
                              {"aimedAudioTime", flight.aimedAudioTime()},
                              {"kind", flight.closing ? "closing" : "onset"},
                              {"arrivalAudioTime", OrNull(flight.arrivalAudioTime)}});
  }
  out["flights"] = std::move(flightList);
  Json failureList = Json::array();
  for (const Failure& failure : failures)
    failureList.push_back(Json{{"audioTime", failure.audioTime}, {"second", failure.second}});
  out["failures"] = std::move(failureList);
  Json pauseList = Json::array();
  for (const Pause& pause : pauses) pauseList.push_back(Json{{"at", pause.at}, {"resumedAt", OrNull(pause.resumedAt)}});
  out["pauses"] = std::move(pauseList);
  out["screens"] = screens;
  Json catalogList = Json::array();
  for (const CatalogEntry& entry : catalog)
    catalogList.push_back(Json{{"title", entry.title}, {"unlocked", entry.unlocked}, {"stars", entry.stars}});
  out["catalog"] = std::move(catalogList);
  out["audioOutSongStart"] = OrNull(audioOutSongStart);
  out["simulatedSeconds"] = simulatedSeconds;
  out["frames"] = frames;
  out["wallSeconds"] = wallSeconds;
  out["playToFirstNoteWallSeconds"] = OrNull(playToFirstNoteWallSeconds);
  return out;
}

bool RunReport::Write(const std::filesystem::path& file, std::string* error) const {
  std::string why;
  // A caller that passes no `error` still learns of the failure from the result, but the reason is
  // then dropped.
  if (engine::OutputFile::WriteAll(file, ToJson().dump(2) + "\n", &why)) return true;
  if (error) *error = "no report: " + why;
  return false;
}
