// A smooth curve through a list of points (a uniform Catmull-Rom spline), walked at constant
// speed: PointAt(fraction) is the point that far along the curve's length. The ball's flights
// are such paths (hit point, raised midpoint, landing point).
//
// At each end the curve needs one more control point than there are points; we mirror the
// neighbour through the end point (before the first point, 2*p0 - p1; after the last,
// 2*pn - pn-1), so the curve leaves and arrives heading along its first and last chord with no
// extra bend. Main thread only.
#pragma once

#include <vector>

#include "engine/base/Math.h"

namespace engine {

class CatmullRomPath {
 public:
  // Lays the curve through `start` and then each of `waypoints`. The length table holds
  // `samplesPerSegment` steps per segment; more samples keep the speed steadier on sharp bends.
  // Reuses its storage, so rebuilding with as many points does not allocate.
  void Build(const Vec3& start, const std::vector<Vec3>& waypoints, int samplesPerSegment);

  // The point at this fraction (clamped to [0, 1]) of the curve's length: exactly the start at
  // 0 and exactly the last point at 1. The curve passes through every point in between.
  Vec3 PointAt(float fraction) const;
  // The length of the curve as measured by the samples.
  float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
  // The length from the start to point `index` (0 is the start): the ball reaches its raised
  // midpoint at LengthTo(1) / length() of its flight.
  float LengthTo(std::size_t index) const;
  std::size_t pointCount() const { return points_.size(); }

 private:
  // The point at parameter u in [0, 1] of segment `segment` (from points_[segment] to the next).
  Vec3 SegmentPoint(std::size_t segment, float u) const;

  std::vector<Vec3> points_;
  // Arc length from the start to each sample: samples_ per segment, plus the end.
  std::vector<float> lengths_;
  int samples_ = 1;
};

}  // namespace engine
