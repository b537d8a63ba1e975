/*
 * Keeps a short sorted array of distinct future moments: Ask inserts, Pass drops the reached ones
 * from the front and Next reads the first.
 */
#include "engine/time/OnTimeMoments.h"

#include <algorithm>

namespace engine {

void OnTimeMoments::Ask(double gameTime, double now) {
  if (!(gameTime > now)) return;
  double* const at = std::lower_bound(begin(), end(), gameTime);
  if (at != end() && *at == gameTime) return;  // asked already
  if (count_ == kCapacity) {
    if (at == end()) return;  // later than every kept moment: given up
    // Dropping the latest frees the slot that the shift below writes at end().
    --count_;
  }
  std::copy_backward(at, end(), end() + 1);
  *at = gameTime;
  ++count_;
}

void OnTimeMoments::Pass(double now) {
  double* const first = std::upper_bound(begin(), end(), now);
  std::copy(first, end(), begin());
  count_ -= static_cast<std::size_t>(first - begin());
}

std::optional<double> OnTimeMoments::Next() const {
  if (count_ == 0) return std::nullopt;
  return times_[0];
}

}  // namespace engine
