// FFTW keeps its planner's state (wisdom, twiddle tables) in globals shared by every plan, so two
// threads making or destroying plans at once can corrupt it: the game's spectrum analyser while a
// dropped song is being imported, or the importer's own analysers. Whoever makes or destroys a
// plan calls MakeThreadSafe first; it turns on FFTW's own planner lock, once for the whole process.
#pragma once

namespace engine {

class FftPlanning {
 public:
  static void MakeThreadSafe();
};

}  // namespace engine
