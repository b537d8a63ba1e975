#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"

namespace engine {
namespace {
// Frame deltas summed in floating point land a hair short of a duration; a loop (or a delay)
// that is this close to its end has ended, so a one-second tween ends after 60 frames of 1/60.
constexpr double kEpsilon = 1e-9;
}  // namespace

Tween::Tween(GameObject& owner, double duration) {
  id_.reserve(kIdRoom);  // a reused tween takes any id of the game without allocating
  Reset(owner, duration);
}

Tween::Tween()
    : owner_(nullptr),
      duration_(0),
      delayLeft_(0),
      elapsed_(0),
      ease_(),
      loopType_(LoopType::Restart),
      loops_(1),
      loopsDone_(0),
      resolution_(kDefaultResolution),
      independent_(false),
      started_(false),
      advanced_(false),
      finished_(false),
      dead_(false),
      createdFrame_(0) {
  id_.reserve(kIdRoom);
}

void Tween::Reset(GameObject& owner, double duration) {
  if (duration < 0.0)
    Log::Warning("TWEEN: negative duration " + std::to_string(duration) + " on a tween of '" + owner.name() +
                 "'; it finishes at once");
  id_.clear();
  owner_ = &owner;
  duration_ = std::max(0.0, duration);
  delayLeft_ = 0.0;
  elapsed_ = 0.0;
  ease_ = Ease::Default;
  loopType_ = LoopType::Restart;
  loops_ = 1;
  loopsDone_ = 0;
  resolution_ = kDefaultResolution;
  independent_ = false;
  started_ = false;
  advanced_ = false;
  finished_ = false;
  dead_ = false;
  createdFrame_ = 0;
  onComplete_ = nullptr;
}

Tween& Tween::SetId(std::string_view id) {
  id_.assign(id);  // into the buffer a reused tween already has
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetDelay(double seconds) {
  RB_ASSERT(!advanced_, "SetDelay on tween '" + id_ + "' of '" + owner_->name() + "' after it began to play");
  // A zero-duration tween has already finished; a late start (a delay of zero or less) starts now.
  if (duration_ <= 0.0 || seconds <= 0.0) return *this;
  delayLeft_ = seconds;
  started_ = false;  // read the start value again when the delay is over
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (count == 0 || count < -1) {
    Log::Warning("TWEEN: loop count " + std::to_string(count) + " on a tween of '" + owner_->name() + "' (id '" + id_ +
                 "'); it plays once");
    count = 1;
  }
  loops_ = count;
  loopType_ = type;
  return *this;
}

Tween& Tween::SetIndependentUpdate(bool independent) {
  independent_ = independent;
  return *this;
}

Tween& Tween::SetResolution(int samplesPerSegment) {
  if (samplesPerSegment < 1) {
    Log::Warning("TWEEN: path resolution " + std::to_string(samplesPerSegment) + " on a tween of '" + owner_->name() +
                 "' (id '" + id_ + "'); using 1");
    samplesPerSegment = 1;
  }
  if (samplesPerSegment == resolution_) return *this;  // a started path is already built at it
  resolution_ = samplesPerSegment;
  if (started_) OnResolutionChanged();
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

void Tween::Start(std::uint64_t frame) {
  createdFrame_ = frame;
  Begin();
  started_ = true;
  if (duration_ <= 0.0) {
    Apply(1.0f);
    finished_ = true;
  }
}

void Tween::Advance(double delta) {
  advanced_ = true;
  if (!started_) {
    delayLeft_ -= delta;
    if (delayLeft_ > kEpsilon) return;
    delta = std::max(0.0, -delayLeft_);
    delayLeft_ = 0.0;
    Begin();
    started_ = true;
  }
  elapsed_ += delta;
  while (elapsed_ >= duration_ - kEpsilon) {
    if (loops_ != -1 && ++loopsDone_ >= loops_) {
      Apply(1.0f);
      finished_ = true;
      return;
    }
    elapsed_ = std::max(0.0, elapsed_ - duration_);
    if (loopType_ == LoopType::Incremental) ShiftForNextLoop();
  }
  Apply(Evaluate(ease_, static_cast<float>(elapsed_ / duration_)));
}

}  // namespace engine
