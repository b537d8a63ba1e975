// Runs a character's animation logic: which state (clip) is playing, how far through it is,
// and the parameters the game sets to move between states. The renderer poses the character
// from currentClip() and normalizedTime(). Main thread only.
//
// Each frame (OnFrame, by the scaled game delta x speed) the playing state advances, then the
// transitions are tried: any-state ones first, then those of the current state, each in the
// order described; the first whose conditions all hold fires, the triggers it tested are
// consumed and the new state starts from 0. At most one transition fires per frame. An
// any-state transition never re-enters the state already playing. One layer only.
//
// normalizedTime() is the time in the state divided by the clip length: it stops at 1 for a
// clip that does not loop and keeps counting for one that does (the renderer takes the
// fraction). An on-clip-end transition waits until normalizedTime() reaches 1.
//
// A name the description does not define (state or parameter) logs one "ANIM:" warning per
// name and is otherwise ignored. A disabled controller does not advance and fires nothing;
// parameters can still be set.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/animation/AnimatorControllerData.h"
#include "engine/core/Component.h"

namespace engine {

class AnimatorController : public Component {
 public:
  // What happened, newest last; kept for tests and debug overlays. The name is the
  // description's own (it lives as long as the description), so recording copies no text; a
  // new description starts a new history.
  struct HistoryEntry {
    enum class Kind { StateEntered, TriggerSet };
    Kind kind;
    std::string_view name;
    bool operator==(const HistoryEntry&) const = default;
  };
  static constexpr std::size_t kHistoryLength = 32;

  AnimatorController();
  explicit AnimatorController(AnimatorControllerData description);

  // Replaces the description: parameters take their defaults and the default state starts.
  // Problems in it (unknown names in transitions, bad clip lengths) are warned about here.
  void SetDescription(AnimatorControllerData description);
  const AnimatorControllerData& description() const { return *description_; }
  // The description's name, used in warnings.
  const std::string& controllerName() const { return controllerName_; }

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;

  // Starts the state from its beginning, even if it is already playing.
  void Play(const std::string& stateName);
  // Starts over from the state the controller began in (its default state, else the first).
  void PlayFromStart();

  double speed() const { return speed_; }
  // A negative speed plays backwards down to the start of the clip.
  void SetSpeed(double speed) { speed_ = speed; }

  // Empty when the description has no states.
  const std::string& currentState() const;
  const std::string& currentClip() const;
  double currentClipLength() const;
  bool currentClipLoops() const;
  double normalizedTime() const { return normalizedTime_; }

  const std::vector<HistoryEntry>& history() const { return history_; }

  // Advances by `gameSeconds` (before speed) and tries the transitions; OnFrame calls it.
  void Advance(double gameSeconds);
  void OnFrame() override;

 private:
  using ParameterType = AnimatorControllerData::ParameterType;
  using ConditionKind = AnimatorControllerData::ConditionKind;

  struct Condition {
    ConditionKind kind;
    int parameter;
    bool boolValue;
    float threshold;
  };
  struct Transition {
    int from;  // -1: any state
    int to;
    std::vector<Condition> conditions;
    bool onClipEnd;
  };
  struct Value {
    bool on = false;  // a trigger that is set, or a bool
    float number = 0.0f;
  };

  void Compile();
  bool CompileTransition(const AnimatorControllerData::Transition& from, Transition& to) const;
  // The parameter of `name` if it exists with `type`; otherwise warns once and gives -1.
  int Lookup(const std::string& name, ParameterType type) const;
  bool Holds(const Transition& transition) const;
  void Enter(int state);
  void Record(HistoryEntry::Kind kind, std::string_view name);
  void WarnOnce(const std::string& key, const std::string& message) const;

  std::shared_ptr<const AnimatorControllerData> description_;
  std::string controllerName_;
  std::unordered_map<std::string, int> stateIndex_;
  std::unordered_map<std::string, int> parameterIndex_;
  std::vector<double> clipLengths_;  // checked copies of the states' lengths
  std::vector<Transition> transitions_;
  std::vector<Value> values_;
  int start_ = -1;  // the state entered first; -1 without states
  int current_ = -1;
  double normalizedTime_ = 0.0;
  double speed_ = 1.0;
  std::vector<HistoryEntry> history_;  // at most kHistoryLength, reserved
  mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine
