// One running animation of a value over time: its timing (duration, delay, loops, easing, which
// clock drives it), its id and the object it belongs to. The TweenSystem creates and owns every
// tween; the reference it hands back is for configuring the tween right away by chaining, e.g.
//   tweens.MoveTo(ball, target, 0.4).SetId("BallAnimation").SetEase(Ease::Linear).OnComplete(f);
// and stays valid only while the tween runs: keep the id, not the reference. Main thread only.
//
// A tween reads its start value when it starts: at creation, or when its delay is over. Its
// time begins in the frame it is created, so its first step is in the next frame's animate step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/tween/Ease.h"

namespace engine {

class GameObject;

enum class LoopType {
  Restart,      // every loop plays from the start value again
  Incremental,  // every loop starts where the last one ended and adds the same change again
};

class Tween {
 public:
  static constexpr int kDefaultResolution = 10;
  // Ids up to this long are set without allocating.
  static constexpr std::size_t kIdRoom = 64;

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Kill(id) and IsRunning(id) find the tween by this; several tweens may share one.
  Tween& SetId(std::string_view id);
  Tween& SetEase(Ease ease);
  // Waits this long (on the tween's own clock) before it starts; only before its first step.
  Tween& SetDelay(double seconds);
  // How many times it plays (1 by default, -1 endless).
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Driven by real time instead of game time: it goes on at time scale 0 (pause menus, fades).
  Tween& SetIndependentUpdate(bool independent);
  // Samples per path segment for constant-speed travel along a path; other tweens ignore it.
  Tween& SetResolution(int samplesPerSegment);
  // Runs once, in the animate step where the last loop ends; never for a killed tween.
  Tween& OnComplete(std::function<void()> callback);

  const std::string& id() const { return id_; }
  GameObject& owner() const { return *owner_; }
  double duration() const { return duration_; }
  bool independentUpdate() const { return independent_; }

 protected:
  // A negative duration is bad data: it warns and is treated as zero.
  Tween(GameObject& owner, double duration);
  // A blank tween for the system's pool of ended ones, made before play; Reset readies it.
  Tween();
  // Makes an ended tween new again, for another owner and duration, as if just constructed;
  // the system reuses ended tweens (and their buffers) this way.
  void Reset(GameObject& owner, double duration);

  // Reads the start value of whatever the tween drives.
  virtual void Begin() = 0;
  // Writes the value at eased progress `t`: 0 is the start, 1 the end (eases may overshoot).
  virtual void Apply(float t) = 0;
  // An incremental loop ended: the next one starts from this loop's end value.
  virtual void ShiftForNextLoop() = 0;
  // The path resolution changed after the tween started.
  virtual void OnResolutionChanged() {}

  int resolution() const { return resolution_; }

  // A blend that gives exactly `from` at 0 and exactly `to` at 1.
  template <typename V>
  static V Mix(const V& from, const V& to, float t) {
    return from * (1.0f - t) + to * t;
  }

 private:
  friend class TweenSystem;

  // Called once by the system after construction.
  void Start(std::uint64_t frame);
  // Moves the tween's clock on by `delta` seconds; sets finished_ when the last loop ends.
  void Advance(double delta);

  // All set by Reset.
  std::string id_;
  GameObject* owner_;
  double duration_;
  double delayLeft_;
  double elapsed_;
  Ease ease_;
  LoopType loopType_;
  int loops_;
  int loopsDone_;
  int resolution_;
  bool independent_;
  bool started_;
  bool advanced_;
  bool finished_;
  bool dead_;  // completed or killed; the system drops it when it can
  std::uint64_t createdFrame_;
  std::function<void()> onComplete_;
};

}  // namespace engine
