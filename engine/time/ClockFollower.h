// Keeps game time on a clock heard from outside: while a song plays, the game time that the
// rhythm walk, the flights and every other game-time wait run on moves with the song as it is
// heard. Each frame it is handed the nominal game delta and a reading of the heard clock, and
// gives back the delta to use:
//  - when the song starts, seeks, resumes or another song takes over, it takes the distance
//    between game time and the heard song as the one to keep, and changes nothing. It takes it
//    afresh every frame for the first kSettleSeconds: what a sound card plays right after the
//    game moved the song is still what was buffered before, so the heard position steps to
//    the new place only once that has played out;
//  - afterwards a small difference (a device that runs a little fast or slow, the jitter of its
//    timing) is slewed out, a share of it each frame, never running game time backwards;
//  - a large one (the sound started late, stalled, or a long frame held the game back) is taken
//    out at once, with one log line: game time waits for a late song, or jumps to catch up;
//  - a looping song going round again is none of these: it is followed across the wrap.
// Main thread only.
#pragma once

#include <cstdint>

namespace engine {

class ClockFollower {
 public:
  // Share of a small difference taken out per frame: gone to 1 % in about 16 frames.
  static constexpr double kSlewPerFrame = 0.25;
  // A difference beyond this is taken out at once.
  static constexpr double kLargeSeconds = 0.05;
  // A correction at once goes on (game time held still) until what is left is below this.
  static constexpr double kSettledSeconds = 0.001;
  // How long after the game moved the song the distance to keep is still being taken (longer
  // than any output buffer the game opens).
  static constexpr double kSettleSeconds = 0.125;

  struct Reading {
    bool running = false;        // a song plays (and is being heard); otherwise nothing is followed
    double heard = 0.0;          // its heard position, seconds
    const void* source = nullptr;  // which song
    std::uint64_t epoch = 0;     // changes whenever the game moved the song itself (play, seek, ...)
    double period = 0.0;         // a looping song's length: its position wraps round by that (0: no loop)
  };

  // The game delta for a frame whose nominal delta is `nominal`, game time being `gameTime`
  // before the frame.
  double Correct(double gameTime, double nominal, const Reading& reading);
  // How far game time was ahead of the song (plus the distance kept) at the last frame.
  double LastDifference() const { return difference_; }

 private:
  bool anchored_ = false;
  const void* source_ = nullptr;
  std::uint64_t epoch_ = 0;
  double distance_ = 0.0;  // game time minus heard position, as kept
  double settling_ = 0.0;   // game seconds since the anchor was first taken, while below kSettleSeconds
  double difference_ = 0.0;
  bool correcting_ = false;
};

}  // namespace engine
