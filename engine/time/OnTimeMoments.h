// Game times whose picture the game wants seen on time (something that lands on a beat): the game
// asks for them ahead, and a front-end that spaces the frames itself puts a frame on the
// earliest one still to come (see FramePacer). A moment is gone once game time reaches it: the
// frame that reached it is the one that shows it. Holds a few at once, in order, in place:
// asking allocates nothing. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace engine {

class OnTimeMoments {
 public:
  static constexpr std::size_t kCapacity = 8;

  // Asks for `gameTime` to be shown on time; ignored when game time `now` is already there.
  // When all places are taken, the latest moment is given up (the nearer ones matter first).
  void Ask(double gameTime, double now);
  // Game time has reached `now`: every moment up to it has been shown.
  void Pass(double now);
  // The earliest moment still to come.
  std::optional<double> Next() const;
  std::size_t size() const { return count_; }

 private:
  double* begin() { return times_.data(); }
  double* end() { return times_.data() + count_; }

  std::array<double, kCapacity> times_{};  // ascending, the first count_ of them
  std::size_t count_ = 0;
};

}  // namespace engine
