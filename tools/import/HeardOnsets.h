// Chooses, of the onsets the detector found, those a player hears as the song's rhythm. Real
// music is dense with faint onsets between the beats (a ghost note, a ringing string, the
// flutter of a held chord); the ball lands on whichever onset comes first past its shortest
// flight, so every faint one left in the track is a landing the player cannot hear. Kept are
// every onset near a beat, and off the beats the onsets that stand out: not among the song's
// faintest, not drowned by a much stronger one close by, and either strong in their own right
// or part of a figure the song repeats (a hi-hat pattern is heard as rhythm however soft it is;
// a lone faint onset between the beats is not).
#pragma once

#include <vector>

#include "tools/import/SongTracks.h"

namespace tools {

struct HeardOnsetSettings {
  double beatWindow = 0.050;  // seconds either side of a beat in which every onset is kept
  // Off the beats: the least strength kept (strengths are shares of the song's typical strong
  // onset), and the share of a stronger onset within maskingWindow seconds below which an onset
  // is not heard beside it (0: no masking).
  double offBeatFloor = 0.10;
  double maskingShare = 0.20;
  double maskingWindow = 0.20;
  // Off the beats, an onset at least this strong is heard on its own; a weaker one only as part
  // of a figure: at least figureRepeats of the places one, two and four beats before and after
  // it, at the same point of their beat (within figureTolerance seconds), hold an onset of like
  // strength (within a factor figureLikeness either way). 0 repeats: no figure is asked for.
  double standOutStrength = 0.70;
  int figureRepeats = 2;
  double figureTolerance = 0.035;
  double figureLikeness = 2.0;
};

class HeardOnsets {
 public:
  // `onsets` and `beats` ascending; the kept onsets, ascending, with their strengths unchanged.
  static std::vector<OnsetPoint> Select(const std::vector<OnsetPoint>& onsets, const std::vector<BeatPoint>& beats,
                                        const HeardOnsetSettings& settings);
};

}  // namespace tools
