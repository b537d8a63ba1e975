/*
 * Turns a JSON description of an animation controller into lists of states, parameters and
 * transitions, and gives code that builds one by hand the same Add methods. Parse and LoadFile
 * both end in FromJson, which walks the three lists and passes each object to its reader; the
 * readers store what they accept through the Add methods. Input that cannot be used is logged and
 * left out, so the caller gets a description back, at worst an empty one. Names are not checked
 * against each other here: duplicates are kept, and a transition may name a state that was not
 * listed.
 */
#include "engine/animation/AnimatorControllerData.h"

#include <nlohmann/json.hpp>

#include "engine/platform/JsonFile.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

using json = nlohmann::json;

void Warn(std::string_view source, const std::string& what) {
  Log::Warning("ANIM: " + std::string(source) + ": " + what);
}

// The string field `key` of `entry`, or empty if it is missing or not a string.
std::string StringField(const json& entry, const char* key) {
  auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The number field `key`, or `fallback` if it is missing or not a number.
double NumberField(const json& entry, const char* key, double fallback) {
  // Integers count as numbers too, so a "default" of 0 reads as 0.0; a quoted "0.5" is a string
  // and gives the fallback.
  auto it = entry.find(key);
  return it != entry.end() && it->is_number() ? it->get<double>() : fallback;
}

bool BoolField(const json& entry, const char* key, bool fallback) {
  auto it = entry.find(key);
  // Only a JSON true or false counts: 1 or "true" gives the fallback without a warning.
  return it != entry.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// `index` is the entry's zero-based place in the list, used to point at an entry that has no name
// to report.
void ReadState(const json& entry, std::string_view source, std::size_t index, AnimatorControllerData& data) {
  const std::string name = StringField(entry, "name");
  if (name.empty()) {
    Warn(source, "state " + std::to_string(index) + " has no name, skipped");
    return;
  }
  std::string clip = StringField(entry, "clip");
  // The state's name doubles as its clip name, so {"name": "Idle"} alone becomes state "Idle"
  // playing clip "Idle", with length 1.0 and no loop.
  if (clip.empty()) clip = name;
  // The controller checks the length when it takes the description (code-built ones too).
  data.AddState(name, std::move(clip), NumberField(entry, "length", 1.0), BoolField(entry, "loop", false));
}

void ReadParameter(const json& entry, std::string_view source, std::size_t index, AnimatorControllerData& data) {
  const std::string name = StringField(entry, "name");
  const std::string type = StringField(entry, "type");
  // The name is tested first because the later warning quotes it. Types match by exact case, and a
  // missing type reads as empty, so it ends in the unknown-type warning.
  if (name.empty()) {
    Warn(source, "parameter " + std::to_string(index) + " has no name, skipped");
  } else if (type == "trigger") {
    data.AddTrigger(name);
  } else if (type == "bool") {
    data.AddBool(name, BoolField(entry, "default", false));
  } else if (type == "float") {
    data.AddFloat(name, static_cast<float>(NumberField(entry, "default", 0.0)));
  } else {
    Warn(source, "parameter '" + name + "' has unknown type '" + type + "', skipped");
  }
}

// Adds at most one condition, from the first key that holds a non-empty string, tried in the order
// trigger, bool, float: {"trigger": "Swing", "bool": "Grounded"} gives only the trigger test. On
// false the transition is unchanged and the caller does the warning.
bool ReadCondition(const json& entry, AnimatorControllerData::Transition& transition) {
  if (!entry.is_object()) return false;
  if (auto name = StringField(entry, "trigger"); !name.empty()) {
    transition.WhenTrigger(name);
    return true;
  }
  if (auto name = StringField(entry, "bool"); !name.empty()) {
    // "equals" may be left out: {"bool": "Grounded"} holds when Grounded is true.
    transition.WhenBool(name, BoolField(entry, "equals", true));
    return true;
  }
  if (auto name = StringField(entry, "float"); !name.empty()) {
    // "greater" wins over "less" in the same entry, so a range such as 0.5 to 2 needs two entries
    // in the conditions list, one for each bound. A float entry with neither number falls through
    // to the final false.
    if (auto it = entry.find("greater"); it != entry.end() && it->is_number()) {
      transition.WhenFloatGreater(name, it->get<float>());
      return true;
    }
    if (auto it = entry.find("less"); it != entry.end() && it->is_number()) {
      transition.WhenFloatLess(name, it->get<float>());
      return true;
    }
  }
  return false;
}

void ReadTransition(const json& entry, std::string_view source, std::size_t index, AnimatorControllerData& data) {
  const std::string from = StringField(entry, "from");
  const std::string to = StringField(entry, "to");
  if (from.empty() || to.empty()) {
    Warn(source, "transition " + std::to_string(index) + " needs \"from\" and \"to\", skipped");
    return;
  }
  // The reference points into the vector of transitions. It stays valid for the rest of this
  // function because nothing below adds another transition.
  auto& transition = data.AddTransition(from, to);
  transition.onClipEnd = BoolField(entry, "onClipEnd", false);
  if (auto it = entry.find("conditions"); it != entry.end() && it->is_array()) {
    for (const json& condition : *it)
      if (!ReadCondition(condition, transition))
        Warn(source,
             "transition " + from + " -> " + to + " has an unreadable condition " + condition.dump() + ", ignored");
  }
}

// Calls `read(entry, index)` for each object in the array `key`.
template <typename Fn>
void ForEachEntry(const json& root, const char* key, std::string_view source, Fn read) {
  auto it = root.find(key);
  // A missing list is normal and passes silently; a key that is present with another type, null
  // included, gets the warning below.
  if (it == root.end()) return;
  if (!it->is_array()) {
    Warn(source, std::string("\"") + key + "\" is not a list, ignored");
    return;
  }
  // The index also counts entries that are skipped, so the numbers in warnings match positions in
  // the JSON list: after one bad entry at 0, the next is still reported as 1.
  for (std::size_t i = 0; i < it->size(); ++i) {
    const json& entry = (*it)[i];
    if (entry.is_object()) {
      read(entry, i);
    } else {
      Warn(source, std::string(key) + " entry " + std::to_string(i) + " is not an object, skipped");
    }
  }
}

}  // namespace

AnimatorControllerData::Transition& AnimatorControllerData::Transition::WhenTrigger(std::string parameter) {
  // The braces fill Condition in member order: kind, parameter, boolValue, threshold. A member the
  // kind has no use for gets a neutral value, here false and 0. Reordering the struct means
  // changing all four builders.
  conditions.push_back({ConditionKind::TriggerSet, std::move(parameter), false, 0.0f});
  return *this;
}

AnimatorControllerData::Transition& AnimatorControllerData::Transition::WhenBool(std::string parameter, bool value) {
  conditions.push_back({ConditionKind::BoolEquals, std::move(parameter), value, 0.0f});
  return *this;
}

AnimatorControllerData::Transition& AnimatorControllerData::Transition::WhenFloatGreater(std::string parameter,
                                                                                         float threshold) {
  conditions.push_back({ConditionKind::FloatGreater, std::move(parameter), false, threshold});
  return *this;
}

AnimatorControllerData::Transition& AnimatorControllerData::Transition::WhenFloatLess(std::string parameter,
                                                                                      float threshold) {
  conditions.push_back({ConditionKind::FloatLess, std::move(parameter), false, threshold});
  return *this;
}

AnimatorControllerData::Transition& AnimatorControllerData::Transition::OnClipEnd() {
  onClipEnd = true;
  return *this;
}

AnimatorControllerData AnimatorControllerData::FromJson(const json& root, std::string_view source) {
  AnimatorControllerData data;
  if (!root.is_object()) {
    Warn(source, "controller is not a JSON object, empty controller used");
    return data;
  }
  data.name_ = StringField(root, "name");
  data.defaultState_ = StringField(root, "defaultState");
  // The readers look nothing up in the other lists, so the order of these three calls does not
  // affect the result. Within a list the JSON order is kept, which matters for states, since the
  // first one is the default when none is named.
  ForEachEntry(root, "states", source, [&](const json& e, std::size_t i) { ReadState(e, source, i, data); });
  ForEachEntry(root, "parameters", source, [&](const json& e, std::size_t i) { ReadParameter(e, source, i, data); });
  ForEachEntry(root, "transitions", source, [&](const json& e, std::size_t i) { ReadTransition(e, source, i, data); });
  return data;
}

AnimatorControllerData AnimatorControllerData::Parse(std::string_view text, std::string_view source) {
  // The nullptr is the unused parser callback. With exceptions off, a syntax error comes back as a
  // discarded value, which must be tested before the result is used.
  json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    Warn(source, "not valid JSON, empty controller used");
    return {};
  }
  return FromJson(root, source);
}

AnimatorControllerData AnimatorControllerData::LoadFile(const std::string& path) {
  std::string problem;
  const auto root = JsonFile::Read(path, &problem);
  if (!root) {
    Log::Warning("ANIM: " + problem + ", empty controller used");  // the problem names the file
    return {};
  }
  return FromJson(*root, path);
}

// The returned reference points into a vector that may move its elements when it grows, so use it
// before the next AddState. The same holds for the parameters, where AddTrigger, AddBool and
// AddFloat share one vector.
AnimatorControllerData::State& AnimatorControllerData::AddState(std::string name, std::string clip, double length,
                                                                bool loop) {
  states_.push_back({std::move(name), std::move(clip), length, loop});
  return states_.back();
}

AnimatorControllerData::Parameter& AnimatorControllerData::AddTrigger(std::string name) {
  parameters_.push_back({std::move(name), ParameterType::Trigger, false, 0.0f});
  return parameters_.back();
}

AnimatorControllerData::Parameter& AnimatorControllerData::AddBool(std::string name, bool defaultValue) {
  parameters_.push_back({std::move(name), ParameterType::Bool, defaultValue, 0.0f});
  return parameters_.back();
}

AnimatorControllerData::Parameter& AnimatorControllerData::AddFloat(std::string name, float defaultValue) {
  parameters_.push_back({std::move(name), ParameterType::Float, false, defaultValue});
  return parameters_.back();
}

AnimatorControllerData::Transition& AnimatorControllerData::AddTransition(std::string from, std::string to) {
  // Starts with no conditions and onClipEnd off; the caller fills these in through the returned
  // reference.
  transitions_.push_back({std::move(from), std::move(to), {}, false});
  return transitions_.back();
}

}  // namespace engine
