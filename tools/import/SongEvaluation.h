// Measures the importer's tracks against a generated song's ground truth: onset precision,
// recall and F-measure within a tolerance, the timing error of the matched onsets, the tempo
// error, how often the chroma names a pitch that is sounding, and which section changes the
// segments found.
#pragma once

#include <ostream>
#include <vector>

#include "tools/generate/GroundTruth.h"
#include "tools/import/SongTracks.h"

namespace tools {

struct OnsetScore {
  int truthCount = 0;
  int foundCount = 0;
  int matched = 0;
  double precision = 0.0;
  double recall = 0.0;
  double fMeasure = 0.0;
  double meanAbsoluteError = 0.0;  // seconds, over matched pairs
  double meanSignedError = 0.0;    // seconds, found minus truth: the detector's lateness
};

struct SongScore {
  OnsetScore onsets;  // against every note of every instrument
  OnsetScore rhythm;  // against the drums and the bass: the notes a player hears as the rhythm
  double truthTempo = 0.0;
  double foundTempo = 0.0;
  double tempoError = 0.0;      // relative, |found − truth| / truth
  double chromaSounding = 0.0;  // share of chroma time whose pitch class is being played
  int sectionChanges = 0;
  int sectionChangesFound = 0;  // with a segment boundary within kSectionTolerance
};

class SongEvaluation {
 public:
  static constexpr double kOnsetTolerance = 0.050;
  static constexpr double kSectionTolerance = 1.0;

  // One-to-one matching of two ascending lists within ±tolerance (the most pairs possible).
  static OnsetScore ScoreOnsets(const std::vector<double>& truth, const std::vector<double>& found,
                                double tolerance = kOnsetTolerance);
  static SongScore Score(const GroundTruth& truth, const SongTracks& tracks);
  // The note starts of the drums and the bass, merged as every note's are.
  static std::vector<double> RhythmOnsets(const GroundTruth& truth);
  static void Print(const SongScore& score, std::ostream& out);
};

}  // namespace tools
