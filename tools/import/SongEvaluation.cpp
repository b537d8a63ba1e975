/*
 * Scores an importer's tracks against the ground truth of a generated song and prints the result.
 * Score flattens the onset points to bare times and matches them twice through ScoreOnsets, once
 * against every note and once against RhythmOnsets. It then samples the chroma stretches through
 * time and looks for a segment boundary near each section change. Nothing is kept between calls: a
 * SongScore carries all the figures to Print.
 */
#include "tools/import/SongEvaluation.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

namespace tools {
namespace {

// A released note still sounds for a moment; its pitch counts that long after its end.
constexpr double kRingTime = 0.1;
constexpr double kChromaStep = 0.05;

// The early break relies on each instrument's start times ascending, and the three per-instrument
// lists must run in parallel. An instrument with pitches but no times or lengths makes at() throw.
// Adding 12 after the remainder keeps notes below 69 in range: MIDI 60 gives -9, then 3.
bool Sounding(const GroundTruth& truth, int pitchClass, double t) {
  for (const auto& [name, pitches] : truth.notePitches) {
    const auto& times = truth.noteTimes.at(name);
    const auto& lengths = truth.noteLengths.at(name);
    for (std::size_t i = 0; i < pitches.size(); ++i) {
      if (times[i] > t) break;
      // MIDI 69 is A: pitch class 0.
      if (t < times[i] + lengths[i] + kRingTime && ((pitches[i] - 69) % 12 + 12) % 12 == pitchClass) return true;
    }
  }
  return false;
}

}  // namespace

OnsetScore SongEvaluation::ScoreOnsets(const std::vector<double>& truth, const std::vector<double>& found,
                                       double tolerance) {
  OnsetScore score;
  score.truthCount = static_cast<int>(truth.size());
  score.foundCount = static_cast<int>(found.size());
  // On a line, pairing greedily from the left gives a largest matching: the earliest truth
  // takes the earliest found time in its window, anything earlier can match nothing later.
  double absolute = 0.0, signedSum = 0.0;
  // Moves only forward, so both lists must ascend; a time too early for this truth is too early
  // for every later one.
  std::size_t f = 0;
  for (double t : truth) {
    while (f < found.size() && found[f] < t - tolerance) ++f;
    // A found time past the window stays for the next truth. With tolerance 0.05, truths 1.00 and
    // 1.04 take 1.03 and 1.06.
    if (f < found.size() && found[f] <= t + tolerance) {
      ++score.matched;
      absolute += std::fabs(found[f] - t);
      signedSum += found[f] - t;
      ++f;
    }
  }
  // An empty list leaves its ratio at 0 instead of dividing by zero.
  if (score.foundCount > 0) score.precision = static_cast<double>(score.matched) / score.foundCount;
  if (score.truthCount > 0) score.recall = static_cast<double>(score.matched) / score.truthCount;
  if (score.precision + score.recall > 0.0)
    score.fMeasure = 2.0 * score.precision * score.recall / (score.precision + score.recall);
  if (score.matched > 0) {
    score.meanAbsoluteError = absolute / score.matched;
    score.meanSignedError = signedSum / score.matched;
  }
  return score;
}

std::vector<double> SongEvaluation::RhythmOnsets(const GroundTruth& truth) {
  // Holds note times alone, so that Onsets() merges just these instruments; one the song lacks is
  // skipped.
  GroundTruth rhythm;
  for (const char* name : {"kick", "snare", "closedHat", "openHat", "bass"})
    if (const auto times = truth.noteTimes.find(name); times != truth.noteTimes.end())
      rhythm.noteTimes[name] = times->second;
  return rhythm.Onsets();
}

SongScore SongEvaluation::Score(const GroundTruth& truth, const SongTracks& tracks) {
  SongScore score;
  std::vector<double> found;
  found.reserve(tracks.onsets.size());
  for (const auto& o : tracks.onsets) found.push_back(o.timestamp);
  score.onsets = ScoreOnsets(truth.Onsets(), found);
  // The found list still holds every instrument's onsets, so melody notes away from the rhythm
  // lower this precision.
  score.rhythm = ScoreOnsets(RhythmOnsets(truth), found);
  score.truthTempo = truth.bpm;
  score.foundTempo = tracks.tempo;
  score.tempoError = truth.bpm > 0.0 ? std::fabs(tracks.tempo - truth.bpm) / truth.bpm : 0.0;

  double total = 0.0, sounding = 0.0;
  for (const auto& stretch : tracks.chromas) {
    // Samples the middle of each step: a 0.2 s stretch is tested at 0.025, 0.075, 0.125 and 0.175,
    // so longer stretches weigh more.
    for (double t = stretch.timestamp + kChromaStep / 2; t < stretch.timestamp + stretch.length; t += kChromaStep) {
      total += 1.0;
      if (Sounding(truth, stretch.note, t)) sounding += 1.0;
    }
  }
  score.chromaSounding = total > 0.0 ? sounding / total : 0.0;

  // Starts at 1 because the first section's start is no change.
  for (std::size_t s = 1; s < truth.sections.size(); ++s) {
    ++score.sectionChanges;
    const double change = truth.sections[s].start;
    const bool hit = std::any_of(tracks.segments.begin(), tracks.segments.end(), [&](const ValueStretch& seg) {
      // The segment at 0 is the song's start, not a boundary; without this test it would match a
      // change at 0.8 s.
      return seg.timestamp > 0.0 && std::fabs(seg.timestamp - change) <= kSectionTolerance;
    });
    if (hit) ++score.sectionChangesFound;
  }
  return score;
}

void SongEvaluation::Print(const SongScore& s, std::ostream& out) {
  const auto flags = out.flags();
  out << std::fixed << std::setprecision(4);
  out << "onsets: F " << s.onsets.fMeasure << "  precision " << s.onsets.precision << "  recall " << s.onsets.recall
      << "  (" << s.onsets.matched << " of " << s.onsets.truthCount << " true, " << s.onsets.foundCount << " found, ±"
      << std::setprecision(0) << kOnsetTolerance * 1000.0 << " ms)\n";
  out << std::setprecision(4) << "rhythm onsets (drums and bass): F " << s.rhythm.fMeasure << "  precision "
      << s.rhythm.precision << "  recall " << s.rhythm.recall << "  (" << s.rhythm.matched << " of "
      << s.rhythm.truthCount << " true)\n";
  out << std::setprecision(2) << "onset timing: mean absolute error " << s.onsets.meanAbsoluteError * 1000.0
      << " ms, mean signed error " << s.onsets.meanSignedError * 1000.0 << " ms\n";
  // Tempo and chroma print with the two decimals set for the timing line.
  out << "tempo: " << s.foundTempo << " BPM found, " << s.truthTempo << " true, error " << s.tempoError * 100.0
      << " %\n";
  out << "chroma: " << s.chromaSounding * 100.0 << " % of the time on a sounding pitch class\n";
  out << "segments: " << s.sectionChangesFound << " of " << s.sectionChanges << " section changes within ±"
      << std::setprecision(0) << kSectionTolerance << " s\n";
  out.flags(flags);
}

}  // namespace tools
