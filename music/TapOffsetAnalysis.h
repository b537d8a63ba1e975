// Sums up one test of the latency calibration: the player taps along with a steady beat, and
// each tap's offset from the beat it answers (positive: after it) tells how late the beat
// reached them plus how late their finger is. The first taps only find the beat and are left
// out; taps further than a few median absolute deviations from the median are slips and are
// dropped; the median of the rest is the test's offset. A test with too few taps, or whose taps
// scatter too widely to trust, says so instead. Pure logic; any thread.
#pragma once

#include <span>

class TapOffsetAnalysis {
 public:
  TapOffsetAnalysis() = delete;

  // Taps left out at the start, while the player finds the beat.
  static constexpr int kWarmUpTaps = 4;
  // Taps a test needs after the warm-up.
  static constexpr int kMinimumTaps = 8;
  // A tap further from the median than this many median absolute deviations is a slip.
  static constexpr double kOutlierDeviations = 3.0;
  // The deviation is never taken as less than this (taps that agree to the sample would
  // otherwise make every rounding a slip).
  static constexpr double kDeviationFloor = 0.001;
  // Taps whose median absolute deviation exceeds this are too unsteady to calibrate from, as
  // is a test in which more than this share of the taps were slips.
  static constexpr double kUnsteadySeconds = 0.04;
  static constexpr double kMostSlips = 0.25;

  enum class Verdict { steady, tooShort, tooUnsteady };

  struct Result {
    Verdict verdict = Verdict::tooShort;
    double offset = 0.0;  // seconds: the median of the taps kept
    double spread = 0.0;  // seconds: their median absolute deviation from it
    int kept = 0;         // taps the offset comes from
    int slips = 0;        // taps dropped as slips
  };

  // `offsets`: every tap of the test in order, in seconds from its beat.
  static Result Analyze(std::span<const double> offsets);

  // The offset of a tap at `time` from the nearest beat of a steady grid (beats at `firstBeat`
  // + k * `period`, for every whole k, also before firstBeat), taken in
  // [-earliest, period - earliest): a tap up to `earliest` ahead of a beat answers that beat,
  // any later tap answers the beat before it.
  static double OffsetFromGrid(double time, double firstBeat, double period, double earliest);
};
