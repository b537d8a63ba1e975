#include "engine/time/ClockFollower.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"

namespace engine {

double ClockFollower::Correct(double gameTime, double nominal, const Reading& reading) {
  if (!reading.running || !(nominal > 0.0)) {
    // Paused, stopped or frozen by the time scale: the song and the game part ways until it plays on.
    anchored_ = false;
    difference_ = 0.0;
    return nominal;
  }
  const double distance = gameTime + nominal - reading.heard;
  const bool moved = !anchored_ || reading.source != source_ || reading.epoch != epoch_;
  if (moved) settling_ = 0.0;
  if (moved || settling_ < kSettleSeconds) {
    anchored_ = true;
    source_ = reading.source;
    epoch_ = reading.epoch;
    distance_ = distance;
    difference_ = 0.0;
    correcting_ = false;
    settling_ += nominal;
    return nominal;
  }
  difference_ = distance - distance_;  // > 0: game time ahead of the song
  if (reading.period > 0.0) difference_ = std::remainder(difference_, reading.period);
  if (!correcting_ && std::abs(difference_) > kLargeSeconds) {
    Log::Info("AUDIO: game clock " + std::to_string(std::lround(difference_ * 1000.0)) +
              " ms off the heard song; corrected at once");
    correcting_ = true;
  }
  if (correcting_) {
    // All of it: a song that is late holds game time still until it has caught up.
    const double delta = difference_ > 0.0 ? std::max(0.0, nominal - difference_) : nominal - difference_;
    correcting_ = std::abs(nominal - delta - difference_) > kSettledSeconds;
    return delta;
  }
  return std::max(0.0, nominal - difference_ * kSlewPerFrame);
}

}  // namespace engine
