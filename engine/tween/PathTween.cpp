/*
 * Lays the curve in world space when the tween begins, then adds offset_ to each point read from
 * it, so an incremental loop needs no rebuild.
 */
#include "engine/tween/PathTween.h"

#include "engine/core/GameObject.h"

namespace engine {

PathTween::PathTween(Transform& target, const std::vector<Vec3>& waypoints, double duration)
    : Tween(target.gameObject(), duration), target_(&target), waypoints_(waypoints) {}

void PathTween::Reset(Transform& target, const std::vector<Vec3>& waypoints, double duration) {
  Tween::Reset(target.gameObject(), duration);
  target_ = &target;
  waypoints_.assign(waypoints.begin(), waypoints.end());
}

void PathTween::Begin() {
  start_ = target_->position();
  offset_ = Vec3(0.0f);
  path_.Build(start_, waypoints_, resolution());
}

void PathTween::Apply(float t) { target_->SetPosition(path_.PointAt(t) + offset_); }

void PathTween::ShiftForNextLoop() {
  if (!waypoints_.empty()) offset_ += waypoints_.back() - start_;
}

// Builds from the stored start, not the transform's present position, so the curve stays in place
// in mid-flight.
void PathTween::OnResolutionChanged() { path_.Build(start_, waypoints_, resolution()); }

}  // namespace engine
