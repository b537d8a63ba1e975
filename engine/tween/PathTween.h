// Moves a transform along a smooth path (CatmullRomPath) in world space at constant speed:
// from where the transform is when the tween starts, through each waypoint, ending exactly on
// the last. An incremental loop flies the same shape again from where the last one ended.
#pragma once

#include <vector>

#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

class PathTween : public Tween {
 public:
  PathTween(Transform& target, const std::vector<Vec3>& waypoints, double duration);
  // New again for another flight; the waypoint and curve buffers are kept, so a flight with no
  // more waypoints than this tween has flown before allocates nothing.
  void Reset(Transform& target, const std::vector<Vec3>& waypoints, double duration);

  // The curve of the current loop before any incremental shift; laid when the tween starts.
  const CatmullRomPath& path() const { return path_; }

 private:
  void Begin() override;
  void Apply(float t) override;
  void ShiftForNextLoop() override;
  void OnResolutionChanged() override;

  Transform* target_ = nullptr;
  std::vector<Vec3> waypoints_;
  CatmullRomPath path_;
  Vec3 start_{0.0f};
  Vec3 offset_{0.0f};  // how far incremental loops have moved the path; set when it begins
};

}  // namespace engine
