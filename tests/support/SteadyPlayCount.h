// Plays a loaded headless run to its end and counts the heap allocations of the game thread in
// every frame of steady play: from the frame after the first flight started to the frame
// before the one in which the game announces its end (the result). Uses AllocationProbe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class HeadlessRun;

struct SteadyPlayCount {
  long frames = 0;             // frames of steady play
  long allocations = 0;        // made in them
  long allocatingFrames = 0;   // of them that made one or more
  bool reachedResult = false;  // the game announced its end
  // Allocating frames whose first allocation came through `setAside` (see Play), and what
  // they made; not in the figures above.
  long setAsideFrames = 0;
  long setAsideAllocations = 0;
  // The first allocating frame: its number among all the run's frames, the song time and where
  // its first allocation came from (see AllocationProbe::FirstCallSite).
  long firstAllocatingFrame = -1;
  double firstAllocatingSongSeconds = 0.0;
  std::string firstCallSite;

  // Plays `run` (Load has succeeded) until it stops, or until the first allocating frame of
  // steady play when `stopAtFirstAllocation`. A frame whose first allocation has on its call
  // stack a function named by one of `setAside` (known allocations that other work removes) is
  // counted apart, until one that has not is found.
  static SteadyPlayCount Play(HeadlessRun& run, bool stopAtFirstAllocation,
                              const std::vector<std::string_view>& setAside = {});
};
