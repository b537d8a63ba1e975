/*
 * Turns a list of points into a curve and a table of running lengths, so that equal fractions
 * cover roughly equal distances. Build fills points_ and, through SegmentPoint, samples each
 * segment into lengths_. PointAt searches that table for a distance, turns the hit back into a
 * segment and a parameter, and lets SegmentPoint evaluate the spline there.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

#include "engine/base/Assert.h"

namespace engine {

void CatmullRomPath::Build(const Vec3& start, const std::vector<Vec3>& waypoints, int samplesPerSegment) {
  points_.clear();
  points_.push_back(start);
  points_.insert(points_.end(), waypoints.begin(), waypoints.end());
  samples_ = std::max(1, samplesPerSegment);

  lengths_.clear();
  lengths_.push_back(0.0f);
  float total = 0.0f;
  Vec3 previous = points_.front();
  for (std::size_t segment = 0; segment + 1 < points_.size(); ++segment) {
    for (int j = 1; j <= samples_; ++j) {
      // The last sample takes the waypoint itself, free of the polynomial's rounding.
      const Vec3 p = j == samples_ ? points_[segment + 1]
                                   : SegmentPoint(segment, static_cast<float>(j) / static_cast<float>(samples_));
      total += glm::distance(previous, p);
      lengths_.push_back(total);
      previous = p;
    }
  }
}

float CatmullRomPath::LengthTo(std::size_t index) const {
  RB_ASSERT(index < points_.size(), "path point index out of range");
  // With 4 samples per segment, point 2 sits at entry 8; entry 0 is the start.
  return lengths_[index * static_cast<std::size_t>(samples_)];
}

Vec3 CatmullRomPath::PointAt(float fraction) const {
  if (points_.empty()) return Vec3(0.0f);
  if (fraction <= 0.0f) return points_.front();
  if (fraction >= 1.0f) return points_.back();
  const float target = fraction * length();
  // The first sample beyond the target; the one before it starts the stretch the target is on.
  const auto beyond = std::upper_bound(lengths_.begin(), lengths_.end(), target);
  if (beyond == lengths_.end()) return points_.back();  // a curve of no length
  // The search gives lengths_[k] <= target < lengths_[k + 1], so the division below never meets a
  // stretch of zero length. With 4 samples per segment, k = 6 and local = 0.5 give segment 1 and u
  // = 0.625.
  const auto k = static_cast<std::size_t>(beyond - lengths_.begin() - 1);
  const float local = (target - lengths_[k]) / (lengths_[k + 1] - lengths_[k]);
  const std::size_t segment = k / static_cast<std::size_t>(samples_);
  const float u = (static_cast<float>(k % static_cast<std::size_t>(samples_)) + local) / static_cast<float>(samples_);
  return SegmentPoint(segment, u);
}

Vec3 CatmullRomPath::SegmentPoint(std::size_t segment, float u) const {
  const std::size_t last = points_.size() - 1;
  const Vec3& p1 = points_[segment];
  const Vec3& p2 = points_[segment + 1];
  const Vec3 p0 = segment == 0 ? 2.0f * p1 - p2 : points_[segment - 1];
  const Vec3 p3 = segment + 1 == last ? 2.0f * p2 - p1 : points_[segment + 2];
  // Written so that u = 0 gives p1 exactly.
  const float u2 = u * u;
  const float u3 = u2 * u;
  return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

}  // namespace engine
