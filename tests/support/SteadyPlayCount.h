// Plays a loaded headless run to its end and counts the heap allocations of the game thread in
// every frame of steady play: from the frame after the first flight started to the frame
// before the one in which the game announces its end (the result). Uses AllocationProbe.
#pragma once

#include <string>

class HeadlessRun;

struct SteadyPlayCount {
  long frames = 0;             // frames of steady play
  long allocations = 0;        // made in them
  long allocatingFrames = 0;   // of them that made one or more
  bool reachedResult = false;  // the game announced its end
  // The first allocating frame: its number among all the run's frames, the song time and where
  // its first allocation came from (see AllocationProbe::FirstCallSite).
  long firstAllocatingFrame = -1;
  double firstAllocatingSongSeconds = 0.0;
  std::string firstCallSite;

  // Plays `run` (Load has succeeded) until it stops, or until the first allocating frame of
  // steady play when `stopAtFirstAllocation`.
  static SteadyPlayCount Play(HeadlessRun& run, bool stopAtFirstAllocation);
};
