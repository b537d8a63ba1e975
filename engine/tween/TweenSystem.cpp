/*
 * Runs tweens from one list and recycles ended ones through a pool per kind. The starters get a
 * tween from Reuse and pass it to Add, which lists and starts it; OnAnimate then advances the
 * list. Killed tweens are only marked dead, and Sweep moves them to the pools and closes the gaps.
 * While animating_ is set Sweep does nothing, so tweens keep their index during the walk. frame_
 * must move on between two animate steps, or new tweens would be skipped again.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/TransformTween.h"

namespace engine {

namespace {
using Property = TransformTween::Property;
}  // namespace

namespace {
// Room for what a game runs at once, so the lists do not grow during play.
constexpr std::size_t kReservedTweens = 64;
constexpr std::size_t kReservedPerKind = 32;
}  // namespace

TweenSystem::TweenSystem() {
  tweens_.reserve(kReservedTweens);
  freePaths_.reserve(kReservedPerKind);
  freeTransforms_.reserve(kReservedPerKind);
  freeFloats_.reserve(kReservedPerKind);
  // The effects of a rally fade and scale many things at once: their tweens are there from the start.
  for (std::size_t i = 0; i < kReservedPerKind; ++i) {
    freeTransforms_.push_back(std::make_unique<TransformTween>());
    freeFloats_.push_back(std::make_unique<FloatTween>());
  }
}

// Defaulted here, where PathTween and TransformTween are complete types: the header only declares
// them, and the unique_ptr pools must be able to delete them.
TweenSystem::~TweenSystem() = default;

// The same arguments go to the constructor or to Reset, so each pooled kind needs both with
// matching parameters.
template <typename T, typename... Args>
std::unique_ptr<T> TweenSystem::Reuse(std::vector<std::unique_ptr<T>>& pool, Args&&... args) {
  if (pool.empty()) return std::make_unique<T>(std::forward<Args>(args)...);
  std::unique_ptr<T> tween = std::move(pool.back());
  pool.pop_back();
  tween->Reset(std::forward<Args>(args)...);
  return tween;
}

void TweenSystem::Recycle(std::unique_ptr<Tween> tween) {
  tween->onComplete_ = nullptr;  // lets go of what the callback holds
  if (dynamic_cast<PathTween*>(tween.get())) {
    freePaths_.push_back(std::unique_ptr<PathTween>(static_cast<PathTween*>(tween.release())));
  } else if (dynamic_cast<TransformTween*>(tween.get())) {
    freeTransforms_.push_back(std::unique_ptr<TransformTween>(static_cast<TransformTween*>(tween.release())));
  } else if (auto* value = dynamic_cast<FloatTween*>(tween.get())) {
    value->LetGo();
    freeFloats_.push_back(std::unique_ptr<FloatTween>(static_cast<FloatTween*>(tween.release())));
  }
}

Tween& TweenSystem::Add(std::unique_ptr<Tween> tween) {
  Tween& added = *tween;
  tweens_.push_back(std::move(tween));
  added.Start(frame_);
  return added;
}

Tween& TweenSystem::MoveTo(Transform& target, const Vec3& worldPosition, double duration) {
  return Add(Reuse(freeTransforms_, target, Property::WorldPosition, worldPosition, duration));
}

Tween& TweenSystem::MovePath(Transform& target, const std::vector<Vec3>& waypoints, double duration) {
  if (waypoints.empty())
    Log::Warning("TWEEN: path for '" + target.gameObject().name() + "' has no waypoints; it stays where it is");
  return Add(Reuse(freePaths_, target, waypoints, duration));
}

Tween& TweenSystem::ScaleTo(Transform& target, float scale, double duration) {
  return ScaleTo(target, Vec3(scale), duration);
}

Tween& TweenSystem::ScaleTo(Transform& target, const Vec3& scale, double duration) {
  return Add(Reuse(freeTransforms_, target, Property::LocalScale, scale, duration));
}

Tween& TweenSystem::ScaleAxisTo(Transform& target, Axis axis, float scale, double duration) {
  // Axis::Y with scale 2 gives value (0, 2, 0) and axes (false, true, false); the mask marks the
  // one axis meant, so the zeros are not targets.
  const auto index = static_cast<int>(axis);
  Vec3 value(0.0f);
  value[index] = scale;
  glm::bvec3 axes(false);
  axes[index] = true;
  return Add(Reuse(freeTransforms_, target, Property::LocalScale, value, duration, axes));
}

Tween& TweenSystem::RotateBy(Transform& target, const Vec3& degrees, double duration) {
  return Add(Reuse(freeTransforms_, target, Property::LocalRotation, degrees, duration));
}

Tween& TweenSystem::To(GameObject& owner, std::function<float()> getter, std::function<void(float)> setter,
                       float target, double duration) {
  return Add(Reuse(freeFloats_, owner, std::move(getter), std::move(setter), target, duration));
}

const std::string& TweenSystem::PropertyName(std::string property) {
  // Set nodes never move and nothing is erased, so the returned reference lasts; a repeated name
  // yields the string already there.
  static std::set<std::string> names;
  return *names.insert(std::move(property)).first;
}

template <typename Match>
int TweenSystem::KillWhere(Match match) {
  int killed = 0;
  for (auto& tween : tweens_) {
    // A tween killed earlier in the same animate step still has its slot; skipping the dead keeps
    // it from being counted twice.
    if (!tween || tween->dead_ || !match(*tween)) continue;
    tween->dead_ = true;
    ++killed;
  }
  if (killed > 0) Sweep();
  return killed;
}

int TweenSystem::Kill(std::string_view id) {
  return KillWhere([id](const Tween& t) { return t.id_ == id; });
}

int TweenSystem::Kill(const GameObject& owner) {
  return KillWhere([&owner](const Tween& t) { return t.owner_ == &owner; });
}

void TweenSystem::KillAll() {
  KillWhere([](const Tween&) { return true; });
}

bool TweenSystem::IsRunning(std::string_view id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [id](const auto& t) { return t && !t->dead_ && t->id_ == id; });
}

int TweenSystem::Count() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t && !t->dead_; }));
}

void TweenSystem::Sweep() {
  if (animating_) return;
  // With live, dead, live: slot 0 stays, slot 1 is recycled, slot 2 moves into slot 1 and the list
  // shrinks to 2. The order of the live tweens is kept.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    if (!tweens_[i]) continue;
    if (tweens_[i]->dead_)
      Recycle(std::move(tweens_[i]));
    else if (kept++ != i)
      tweens_[kept - 1] = std::move(tweens_[i]);
  }
  tweens_.resize(kept);
}

// A tween created while frame_ is 7 is skipped at 7 and first advanced at 8.
void TweenSystem::OnClocksAdvanced(double /*realDelta*/) { ++frame_; }

void TweenSystem::OnAnimate(double gameDelta, double realDelta) {
  animating_ = true;
  // By index: callbacks may add tweens (which wait for the next frame) while we walk.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    if (!tweens_[i]) continue;
    Tween& tween = *tweens_[i];
    if (tween.dead_ || tween.createdFrame_ == frame_) continue;
    if (!tween.finished_) tween.Advance(tween.independent_ ? realDelta : gameDelta);
    // A setter may have killed its own tween.
    if (tween.dead_ || !tween.finished_) continue;
    // Marked before the callback, so the callback no longer finds this tween by its id. Without a
    // callback it keeps its slot until the Sweep below.
    tween.dead_ = true;
    if (tween.onComplete_) {
      // Moved to a local because Recycle clears onComplete_. Once recycled, `tween` must not be
      // touched again: the callback may already have Reset it for another flight.
      const auto callback = std::move(tween.onComplete_);
      // Free for reuse before the callback runs: the flight it starts flies this very tween.
      Recycle(std::move(tweens_[i]));
      callback();
    }
  }
  // Cleared first, or Sweep would return at once and leave the dead tweens listed.
  animating_ = false;
  Sweep();
}

void TweenSystem::OnObjectDestroyed(GameObject& object) { Kill(object); }

void TweenSystem::OnSceneUnloaded() { KillAll(); }

}  // namespace engine
