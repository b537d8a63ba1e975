/*
 * Turns a description made of names into index tables and steps a state machine over them once per
 * frame. Compile resolves states, parameters and transitions up front, so Advance works on
 * integers and warnings about the description come out once, on load. Setters only change stored
 * values; a transition reacts to them at the next Advance, while Play and PlayFromStart switch at
 * once. Both routes end in Enter, which resets the time and records the change. An index of -1
 * stands for no state, no parameter or any state, depending on the field.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Lets the accessors that return a reference have something lasting to refer to when no state is
// current.
const std::string kNoName;

// Sums of frame deltas fall a hair short of the clip length; treat that as the end.
constexpr double kEndTolerance = 1e-9;

const char* ParameterTypeName(AnimatorControllerData::ParameterType type) {
  switch (type) {
    case AnimatorControllerData::ParameterType::Trigger: return "trigger";
    case AnimatorControllerData::ParameterType::Bool: return "bool";
    case AnimatorControllerData::ParameterType::Float: return "float";
  }
  return "?";
}

AnimatorControllerData::ParameterType TypeTested(AnimatorControllerData::ConditionKind kind) {
  switch (kind) {
    case AnimatorControllerData::ConditionKind::TriggerSet: return AnimatorControllerData::ParameterType::Trigger;
    case AnimatorControllerData::ConditionKind::BoolEquals: return AnimatorControllerData::ParameterType::Bool;
    case AnimatorControllerData::ConditionKind::FloatGreater:
    case AnimatorControllerData::ConditionKind::FloatLess: return AnimatorControllerData::ParameterType::Float;
  }
  return AnimatorControllerData::ParameterType::Trigger;
}

}  // namespace

// Goes through the other constructor so that description_ is set from the start; the accessors
// dereference it without a check.
AnimatorController::AnimatorController() : AnimatorController(AnimatorControllerData()) {}

AnimatorController::AnimatorController(AnimatorControllerData description) { SetDescription(std::move(description)); }

void AnimatorController::SetDescription(AnimatorControllerData description) {
  // Replacing the description can free the names that history_ views, so Compile must follow
  // before anything reads the history. Speed is not touched and carries over.
  description_ = std::make_shared<const AnimatorControllerData>(std::move(description));
  controllerName_ = description_->name().empty() ? std::string("(unnamed)") : description_->name();
  Compile();
}

void AnimatorController::Compile() {
  const AnimatorControllerData& data = *description_;
  const std::string where = "ANIM: controller '" + controllerName_ + "': ";
  stateIndex_.clear();
  parameterIndex_.clear();
  clipLengths_.clear();
  transitions_.clear();
  values_.clear();
  warned_.clear();
  history_.clear();
  history_.reserve(kHistoryLength);

  for (std::size_t i = 0; i < data.states().size(); ++i) {
    const auto& state = data.states()[i];
    double length = state.length;
    // Written as a negated comparison so that NaN is replaced along with zero and negative
    // lengths; Advance divides by this value.
    if (!(length > 0.0)) {
      Log::Warning(where + "state '" + state.name + "' has clip length " + std::to_string(length) + ", using 1 s");
      length = 1.0;
    }
    // Pushed for a duplicate state too, because clipLengths_ is indexed in step with the
    // description's states. The duplicate keeps its slot but no name leads to it.
    clipLengths_.push_back(length);
    if (!stateIndex_.emplace(state.name, static_cast<int>(i)).second)
      Log::Warning(where + "state '" + state.name + "' is defined twice, the first one is used");
  }
  for (std::size_t i = 0; i < data.parameters().size(); ++i) {
    const auto& parameter = data.parameters()[i];
    Value value;
    // A trigger starts unset whatever its defaultBool says; just a bool takes that default.
    value.on = parameter.type == ParameterType::Bool && parameter.defaultBool;
    value.number = parameter.defaultFloat;
    values_.push_back(value);
    if (!parameterIndex_.emplace(parameter.name, static_cast<int>(i)).second)
      Log::Warning(where + "parameter '" + parameter.name + "' is defined twice, the first one is used");
  }

  // Any-state transitions are tried first, so they go first.
  std::vector<Transition> fromStates;
  // Needs both index maps filled, since each transition's names are looked up in them.
  for (const auto& described : data.transitions()) {
    Transition compiled;
    if (!CompileTransition(described, compiled)) continue;
    (compiled.from < 0 ? transitions_ : fromStates).push_back(std::move(compiled));
  }
  // Described as A -> B, any -> C, A -> D, the list becomes any -> C, A -> B, A -> D: described
  // order is kept within each group.
  transitions_.insert(transitions_.end(), std::make_move_iterator(fromStates.begin()),
                      std::make_move_iterator(fromStates.end()));

  start_ = -1;
  current_ = -1;
  normalizedTime_ = 0.0;
  // Without states current_ stays -1, which makes Advance return early and the accessors give
  // empty or zero values.
  if (data.states().empty()) return;
  start_ = 0;
  if (!data.defaultState().empty()) {
    if (auto it = stateIndex_.find(data.defaultState()); it != stateIndex_.end()) {
      start_ = it->second;
    } else {
      Log::Warning(where + "default state '" + data.defaultState() + "' does not exist, starting in '" +
                   data.states().front().name + "'");
    }
  }
  Enter(start_);
}

void AnimatorController::PlayFromStart() {
  if (start_ >= 0) Enter(start_);
}

// May return false with `compiled` partly filled, so the caller must discard it then.
bool AnimatorController::CompileTransition(const AnimatorControllerData::Transition& described,
                                           Transition& compiled) const {
  const std::string what =
      "ANIM: controller '" + controllerName_ + "': transition " + described.from + " -> " + described.to;
  const bool fromAny = described.from == AnimatorControllerData::kAnyState;
  auto from = stateIndex_.find(described.from);
  auto to = stateIndex_.find(described.to);
  if ((!fromAny && from == stateIndex_.end()) || to == stateIndex_.end()) {
    // When both ends are unknown, the warning names the target.
    const std::string& missing = to == stateIndex_.end() ? described.to : described.from;
    Log::Warning(what + " names unknown state '" + missing + "', dropped");
    return false;
  }
  // Refused for any-state only. A transition from a named state with neither condition nor clip
  // end is kept, and is eligible at the first Advance in that state.
  if (fromAny && described.conditions.empty() && !described.onClipEnd) {
    Log::Warning(what + " has no condition and would fire every frame, dropped");
    return false;
  }
  compiled.from = fromAny ? -1 : from->second;
  compiled.to = to->second;
  compiled.onClipEnd = described.onClipEnd;
  for (const auto& condition : described.conditions) {
    auto parameter = parameterIndex_.find(condition.parameter);
    const ParameterType wanted = TypeTested(condition.kind);
    if (parameter == parameterIndex_.end()) {
      Log::Warning(what + " tests unknown parameter '" + condition.parameter + "', dropped");
      return false;
    }
    const ParameterType actual = description_->parameters()[static_cast<std::size_t>(parameter->second)].type;
    if (actual != wanted) {
      Log::Warning(what + " tests '" + condition.parameter + "' as a " + ParameterTypeName(wanted) + " but it is a " +
                   ParameterTypeName(actual) + ", dropped");
      return false;
    }
    compiled.conditions.push_back({condition.kind, parameter->second, condition.boolValue, condition.threshold});
  }
  return true;
}

int AnimatorController::Lookup(const std::string& name, ParameterType type) const {
  auto it = parameterIndex_.find(name);
  if (it == parameterIndex_.end()) {
    WarnOnce("parameter:" + name, "ANIM: controller '" + controllerName_ + "' has no parameter '" + name + "'");
    return -1;
  }
  const ParameterType actual = description_->parameters()[static_cast<std::size_t>(it->second)].type;
  if (actual != type) {
    WarnOnce("type:" + name, "ANIM: controller '" + controllerName_ + "': parameter '" + name + "' is a " +
                                 ParameterTypeName(actual) + ", not a " + ParameterTypeName(type));
    return -1;
  }
  return it->second;
}

// The key's prefix keeps a state and a parameter of the same name from silencing each other.
// Compile empties the set, so a new description warns afresh.
void AnimatorController::WarnOnce(const std::string& key, const std::string& message) const {
  if (warned_.insert(key).second) Log::Warning(message);
}

// A trigger is a flag, not a count: set twice before an Advance, it fires one transition though
// the history shows two entries. It stays set across state changes until a fired transition tests
// it, ResetTrigger clears it or the description is replaced.
void AnimatorController::SetTrigger(const std::string& name) {
  const int i = Lookup(name, ParameterType::Trigger);
  if (i < 0) return;
  values_[static_cast<std::size_t>(i)].on = true;
  // Records the description's copy of the name because the history keeps just a view, and the
  // caller's string may be gone by the time it is read.
  Record(HistoryEntry::Kind::TriggerSet, description_->parameters()[static_cast<std::size_t>(i)].name);
}

void AnimatorController::ResetTrigger(const std::string& name) {
  if (const int i = Lookup(name, ParameterType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)].on = false;
}

bool AnimatorController::IsTriggerSet(const std::string& name) const {
  const int i = Lookup(name, ParameterType::Trigger);
  return i >= 0 && values_[static_cast<std::size_t>(i)].on;
}

void AnimatorController::SetBool(const std::string& name, bool value) {
  if (const int i = Lookup(name, ParameterType::Bool); i >= 0) values_[static_cast<std::size_t>(i)].on = value;
}

bool AnimatorController::GetBool(const std::string& name) const {
  const int i = Lookup(name, ParameterType::Bool);
  return i >= 0 && values_[static_cast<std::size_t>(i)].on;
}

void AnimatorController::SetFloat(const std::string& name, float value) {
  if (const int i = Lookup(name, ParameterType::Float); i >= 0) values_[static_cast<std::size_t>(i)].number = value;
}

float AnimatorController::GetFloat(const std::string& name) const {
  const int i = Lookup(name, ParameterType::Float);
  return i >= 0 ? values_[static_cast<std::size_t>(i)].number : 0.0f;
}

// Skips the transitions and their conditions, and leaves triggers that are set waiting for the
// next Advance.
void AnimatorController::Play(const std::string& stateName) {
  auto it = stateIndex_.find(stateName);
  if (it == stateIndex_.end()) {
    WarnOnce("state:" + stateName, "ANIM: controller '" + controllerName_ + "' has no state '" + stateName + "'");
    return;
  }
  Enter(it->second);
}

const std::string& AnimatorController::currentState() const {
  return current_ < 0 ? kNoName : description_->states()[static_cast<std::size_t>(current_)].name;
}

const std::string& AnimatorController::currentClip() const {
  return current_ < 0 ? kNoName : description_->states()[static_cast<std::size_t>(current_)].clip;
}

double AnimatorController::currentClipLength() const {
  return current_ < 0 ? 0.0 : clipLengths_[static_cast<std::size_t>(current_)];
}

bool AnimatorController::currentClipLoops() const {
  return current_ >= 0 && description_->states()[static_cast<std::size_t>(current_)].loop;
}

void AnimatorController::OnFrame() { Advance(time().deltaTime()); }

void AnimatorController::Advance(double gameSeconds) {
  if (current_ < 0) return;
  // With a 2 s clip at speed 1.5, a step of 0.1 s adds 0.1 * 1.5 / 2 = 0.075.
  normalizedTime_ = std::max(0.0, normalizedTime_ + gameSeconds * speed_ / currentClipLength());
  if (!currentClipLoops() && normalizedTime_ >= 1.0 - kEndTolerance) normalizedTime_ = 1.0;
  // For a looping clip this stays true in every later pass, as the time is not wrapped back below
  // 1.
  const bool clipEnded = normalizedTime_ >= 1.0 - kEndTolerance;

  for (const Transition& transition : transitions_) {
    // From a named state, the transition must start in the current one, and may lead back to it,
    // restarting the clip. From any state, it is skipped if its target is already playing.
    if (transition.from >= 0 ? transition.from != current_ : transition.to == current_) continue;
    if (transition.onClipEnd && !clipEnded) continue;
    if (!Holds(transition)) continue;
    // Consumed only now that the whole transition holds; a trigger tested by one that failed on
    // another condition remains set.
    for (const Condition& condition : transition.conditions)
      if (condition.kind == ConditionKind::TriggerSet)
        values_[static_cast<std::size_t>(condition.parameter)].on = false;
    // Time left over past the clip's end is not carried into the new state.
    Enter(transition.to);
    return;
  }
}

// An empty condition list holds, which is how a transition with just a clip end fires.
bool AnimatorController::Holds(const Transition& transition) const {
  for (const Condition& condition : transition.conditions) {
    const Value& value = values_[static_cast<std::size_t>(condition.parameter)];
    bool holds = false;
    switch (condition.kind) {
      case ConditionKind::TriggerSet: holds = value.on; break;
      case ConditionKind::BoolEquals: holds = value.on == condition.boolValue; break;
      // Both float tests are strict: a value of 0.5 against a threshold of 0.5 is neither greater
      // nor less.
      case ConditionKind::FloatGreater: holds = value.number > condition.threshold; break;
      case ConditionKind::FloatLess: holds = value.number < condition.threshold; break;
    }
    if (!holds) return false;
  }
  return true;
}

// `state` must be a valid index, as the name recorded is read from the description through it.
void AnimatorController::Enter(int state) {
  current_ = state;
  normalizedTime_ = 0.0;
  Record(HistoryEntry::Kind::StateEntered, currentState());
}

void AnimatorController::Record(HistoryEntry::Kind kind, std::string_view name) {
  // Dropping the oldest entry first keeps the size within the capacity Compile reserved, so the
  // push never reallocates.
  if (history_.size() == kHistoryLength) history_.erase(history_.begin());
  history_.push_back({kind, name});
}

}  // namespace engine
