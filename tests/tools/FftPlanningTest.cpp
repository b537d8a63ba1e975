// The game's spectrum analyser and the importer's transforms are made and destroyed on different
// threads at once (a song dropped on the window is imported while a match starts). FFTW's planner
// shares its tables between plans, so unguarded planning corrupts them: plans come out wrong or
// the process crashes (the sanitizers report it at once).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <thread>
#include <vector>

#include "engine/audio/FrequencyAnalyzer.h"
#include "tools/import/RealFft.h"

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 30;

float Sine(int bin, int size, int i) { return static_cast<float>(std::sin(2.0 * std::numbers::pi * bin * i / size)); }

// The bin where a fresh transform of `size` puts a sine of `bin` cycles.
int RealFftPeak(int size, int bin) {
  tools::RealFft fft(size);
  for (int i = 0; i < size; ++i) fft.In()[i] = Sine(bin, size, i);
  fft.Run();
  int peak = 0;
  for (int k = 1; k <= size / 2; ++k)
    if (std::abs(fft.Bins()[k]) > std::abs(fft.Bins()[peak])) peak = k;
  return peak;
}

int AnalyserPeak(int bin) {
  constexpr int n = engine::FrequencyAnalyzer::kWindowSize;
  std::vector<float> samples(n);
  for (int i = 0; i < n; ++i) samples[static_cast<std::size_t>(i)] = Sine(bin, n, i);
  std::vector<float> magnitudes(engine::FrequencyAnalyzer::kBins);
  engine::FrequencyAnalyzer analyser;
  analyser.Compute(samples, magnitudes);
  return static_cast<int>(std::max_element(magnitudes.begin(), magnitudes.end()) - magnitudes.begin());
}

TEST(FftPlanningTest, TransformsPlannedOnSeveralThreadsAtOnceEachFindTheirSine) {
  // Odd and prime sizes make the planner build tables of its own for each.
  constexpr std::array<int, 6> kSizes{384, 1009, 640, 1536, 997, 2048};
  std::array<int, kThreads> wrong{};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &wrong, &kSizes] {
      for (int round = 0; round < kRounds; ++round) {
        const int size = kSizes[static_cast<std::size_t>((t + round) % kSizes.size())];
        const int bin = 5 + (t * 7 + round) % 60;
        if (RealFftPeak(size, bin) != bin) ++wrong[static_cast<std::size_t>(t)];
        if (AnalyserPeak(bin) != bin) ++wrong[static_cast<std::size_t>(t)];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << "thread " << t;
}

}  // namespace
