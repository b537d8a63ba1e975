#include "engine/time/OnTimeMoments.h"

#include <algorithm>

namespace engine {

void OnTimeMoments::Ask(double gameTime, double now) {
  if (!(gameTime > now)) return;
  const auto end = times_.begin() + static_cast<std::ptrdiff_t>(count_);
  const auto at = std::lower_bound(times_.begin(), end, gameTime);
  if (at != end && *at == gameTime) return;  // asked already
  if (count_ == kCapacity) {
    if (at == end) return;  // later than every kept moment: given up
    --count_;
  }
  std::copy_backward(at, times_.begin() + static_cast<std::ptrdiff_t>(count_), times_.begin() + static_cast<std::ptrdiff_t>(count_) + 1);
  *at = gameTime;
  ++count_;
}

void OnTimeMoments::Pass(double now) {
  const auto end = times_.begin() + static_cast<std::ptrdiff_t>(count_);
  const auto first = std::upper_bound(times_.begin(), end, now);
  std::copy(first, end, times_.begin());
  count_ -= static_cast<std::size_t>(first - times_.begin());
}

std::optional<double> OnTimeMoments::Next() const {
  if (count_ == 0) return std::nullopt;
  return times_[0];
}

}  // namespace engine
