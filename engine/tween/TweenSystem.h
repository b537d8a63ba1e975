// Creates, runs and ends every tween of the game. Added once with
// engine.AddSystem<engine::TweenSystem>() and found with engine.GetSystem<engine::TweenSystem>().
// Tweens advance in the engine's animate step: by game time (frozen at time scale 0), or by real
// time when set to independent update. Completion callbacks run there too, and may start, kill
// or look up tweens freely, the same id included. A tween is killed, without completing, when
// the object it belongs to is destroyed and when the scene unloads. Main thread only.
//
// Ended tweens are kept and reused, with their buffers, so a game that starts one flight and
// one effect after another allocates nothing once it has flown its first ones.
//
// A zero-duration tween sets its end value at once, when it is created, and counts as running
// until its completion callback runs in the animate step of the next frame; delay and loops do
// not apply to it.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/base/Math.h"
#include "engine/base/Color.h"
#include "engine/tween/FloatTween.h"
#include "engine/tween/Tween.h"

namespace engine {

class PathTween;
class Transform;
class TransformTween;

// Something with one colour, such as a sprite.
template <typename T>
concept ColorTarget = requires(T& target, const Color& c) {
  { std::as_const(target).color() } -> std::convertible_to<Color>;
  target.SetColor(c);
};

// Something with named colour properties, such as a material ("_TintColor").
template <typename T>
concept PropertyColorTarget = requires(T& target, const std::string& property, const Color& c) {
  { std::as_const(target).GetColor(property) } -> std::convertible_to<Color>;
  target.SetColor(property, c);
};

class TweenSystem : public EngineSystem {
 public:
  enum class Axis { X, Y, Z };

  TweenSystem();
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  Tween& MoveTo(Transform& target, const Vec3& worldPosition, double duration);
  // Flies along a smooth path (see CatmullRomPath) from the target's world position when the
  // tween starts through each waypoint (world space), at constant speed along the curve unless
  // eased, ending exactly on the last waypoint. SetResolution sets the samples per segment.
  Tween& MovePath(Transform& target, const std::vector<Vec3>& waypoints, double duration);
  // Local scale: all three axes to one value, to a vector, or one axis alone.
  Tween& ScaleTo(Transform& target, float scale, double duration);
  Tween& ScaleTo(Transform& target, const Vec3& scale, double duration);
  Tween& ScaleAxisTo(Transform& target, Axis axis, float scale, double duration);
  // Turns the local Euler angles by `degrees`; with incremental loops it keeps turning.
  Tween& RotateBy(Transform& target, const Vec3& degrees, double duration);
  // Any float of `owner`'s, read through `getter` when the tween starts, written through `setter`.
  Tween& To(GameObject& owner, std::function<float()> getter, std::function<void(float)> setter, float target,
            double duration);
  // The alpha of a sprite-like target; its colour channels are left alone. It must live as long
  // as `owner`.
  template <ColorTarget T>
  Tween& FadeTo(GameObject& owner, T& target, float alpha, double duration);
  // The alpha of one colour property of a material-like target, e.g. "_TintColor". A name
  // given as a constant (a string literal, which outlives the tween) is kept by its address, so
  // fading by it allocates nothing.
  template <PropertyColorTarget T>
  Tween& FadeTo(GameObject& owner, T& target, std::string property, float alpha, double duration);
  template <PropertyColorTarget T>
  Tween& FadeTo(GameObject& owner, T& target, const char* property, float alpha, double duration);

  // Kill stops tweens where they are: no end value, no completion callback. Each returns how
  // many it stopped. Tweens started afterwards, even from inside a callback, are untouched.
  int Kill(std::string_view id);
  int Kill(const GameObject& owner);
  void KillAll();
  bool IsRunning(std::string_view id) const;
  // Tweens running (or waiting out their delay).
  int Count() const;

  void OnClocksAdvanced(double realDelta) override;
  void OnAnimate(double gameDelta, double realDelta) override;
  void OnObjectDestroyed(GameObject& object) override;
  void OnSceneUnloaded() override;

 private:
  Tween& Add(std::unique_ptr<Tween> tween);
  // The one lasting copy of a colour property's name, for the property fades.
  static const std::string& PropertyName(std::string property);
  // A tween from `pool` made new with `args`, or a new one when the pool is empty.
  template <typename T, typename... Args>
  static std::unique_ptr<T> Reuse(std::vector<std::unique_ptr<T>>& pool, Args&&... args);
  // Keeps an ended tween for reuse when it is of a kind that is reused.
  void Recycle(std::unique_ptr<Tween> tween);
  template <typename Match>
  int KillWhere(Match match);
  // Recycles ended tweens, unless the animate step is walking the list.
  void Sweep();

  // Running tweens, and ended ones not yet swept; a null slot is a tween already recycled.
  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<std::unique_ptr<PathTween>> freePaths_;
  std::vector<std::unique_ptr<TransformTween>> freeTransforms_;
  std::vector<std::unique_ptr<FloatTween>> freeFloats_;
  // Counts frames, so a tween created during a frame waits for the next one to advance.
  std::uint64_t frame_ = 0;
  bool animating_ = false;
};

template <ColorTarget T>
Tween& TweenSystem::FadeTo(GameObject& owner, T& target, float alpha, double duration) {
  return To(
      owner, [&target] { return Color(target.color()).a; },
      [&target](float a) { target.SetColor(Color(target.color()).WithAlpha(a)); }, alpha, duration);
}

template <PropertyColorTarget T>
Tween& TweenSystem::FadeTo(GameObject& owner, T& target, std::string property, float alpha, double duration) {
  // The name is kept once for all tweens, so the getter and setter fit in their std::function.
  const std::string* name = &PropertyName(std::move(property));
  auto get = [&target, name] { return Color(target.GetColor(*name)).a; };
  auto set = [&target, name](float a) { target.SetColor(*name, Color(target.GetColor(*name)).WithAlpha(a)); };
  return To(owner, std::move(get), std::move(set), alpha, duration);
}

template <PropertyColorTarget T>
Tween& TweenSystem::FadeTo(GameObject& owner, T& target, const char* property, float alpha, double duration) {
  auto get = [&target, property] { return Color(target.GetColor(property)).a; };
  auto set = [&target, property](float a) { target.SetColor(property, Color(target.GetColor(property)).WithAlpha(a)); };
  return To(owner, std::move(get), std::move(set), alpha, duration);
}

}  // namespace engine
