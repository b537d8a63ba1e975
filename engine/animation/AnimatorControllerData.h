// The description of one character's animation logic: its states (each playing one clip),
// its parameters and the transitions between states. Plain data, written in code or loaded
// from JSON; an AnimatorController runs it. Any thread may build one; it is not shared mutably.
//
// JSON form (every field but the state and parameter names is optional):
//   { "name": "Player", "defaultState": "Idle",
//     "states": [ {"name": "Idle", "clip": "idle", "length": 1.2, "loop": true}, ... ],
//     "parameters": [ {"name": "Swing", "type": "trigger"},
//                     {"name": "Grounded", "type": "bool", "default": true},
//                     {"name": "Speed", "type": "float", "default": 0} ],
//     "transitions": [ {"from": "Idle", "to": "Swing", "conditions": [ {"trigger": "Swing"} ]},
//                      {"from": "Swing", "to": "Idle", "onClipEnd": true},
//                      {"from": "*", "to": "Run", "conditions": [ {"float": "Speed", "greater": 0.5},
//                                                                  {"bool": "Grounded", "equals": true} ]} ] }
// "from": "*" is the any-state source. A malformed entry is skipped with an "ANIM:" warning.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AnimatorControllerData {
 public:
  // The source of transitions that may fire from whatever state is playing.
  static constexpr const char* kAnyState = "*";

  struct State {
    std::string name;
    std::string clip;
    double length = 1.0;  // seconds of the clip at speed 1
    bool loop = false;
  };

  enum class ParameterType { Trigger, Bool, Float };
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    bool defaultBool = false;
    float defaultFloat = 0.0f;
  };

  enum class ConditionKind { TriggerSet, BoolEquals, FloatGreater, FloatLess };
  struct Condition {
    ConditionKind kind = ConditionKind::TriggerSet;
    std::string parameter;
    bool boolValue = false;
    float threshold = 0.0f;
  };

  // Fires when every condition holds and, with onClipEnd, once the clip has played through.
  // Built fluently: data.AddTransition("Idle", "Swing").WhenTrigger("Swing");
  struct Transition {
    std::string from;  // a state name or kAnyState
    std::string to;
    std::vector<Condition> conditions;
    bool onClipEnd = false;

    Transition& WhenTrigger(std::string parameter);
    Transition& WhenBool(std::string parameter, bool value);
    Transition& WhenFloatGreater(std::string parameter, float threshold);
    Transition& WhenFloatLess(std::string parameter, float threshold);
    Transition& OnClipEnd();
  };

  AnimatorControllerData() = default;
  explicit AnimatorControllerData(std::string name) : name_(std::move(name)) {}

  // Bad JSON or bad entries log warnings naming `source` (a file name) and are skipped.
  static AnimatorControllerData FromJson(const nlohmann::json& json, std::string_view source);
  static AnimatorControllerData Parse(std::string_view text, std::string_view source);
  static AnimatorControllerData LoadFile(const std::string& path);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Empty: the first state.
  const std::string& defaultState() const { return defaultState_; }
  void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

  State& AddState(std::string name, std::string clip, double length, bool loop);
  Parameter& AddTrigger(std::string name);
  Parameter& AddBool(std::string name, bool defaultValue = false);
  Parameter& AddFloat(std::string name, float defaultValue = 0.0f);
  // The reference is valid until the next AddTransition.
  Transition& AddTransition(std::string from, std::string to);

  const std::vector<State>& states() const { return states_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<Transition>& transitions() const { return transitions_; }

 private:
  std::string name_;
  std::string defaultState_;
  std::vector<State> states_;
  std::vector<Parameter> parameters_;
  std::vector<Transition> transitions_;
};

}  // namespace engine
