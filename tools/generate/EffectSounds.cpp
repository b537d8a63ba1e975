#include "tools/generate/EffectSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <system_error>

#include "tools/audio/AudioFile.h"

namespace tools {
namespace {

constexpr double kPeak = 0.89;

// One decaying partial: a sine at `hz` whose level falls by 1/e every `decay` seconds.
struct Partial {
  double hz;
  double level;
  double decay;
};

// Partials plus a burst of noise at the start (the contact itself), normalised to kPeak.
std::vector<float> Knock(double seconds, const std::vector<Partial>& partials, double noiseLevel, double noiseDecay,
                         unsigned seed) {
  const auto frames = static_cast<std::size_t>(seconds * EffectSounds::kSampleRate);
  std::vector<double> out(frames, 0.0);
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  double lowPassed = 0.0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / EffectSounds::kSampleRate;
    double v = 0.0;
    for (const Partial& p : partials)
      v += p.level * std::exp(-t / p.decay) * std::sin(2.0 * std::numbers::pi * p.hz * t);
    // Slightly smoothed noise: bright, but not a hiss.
    lowPassed += 0.6 * (noise(random) - lowPassed);
    v += noiseLevel * std::exp(-t / noiseDecay) * lowPassed;
    // A fade over the last 5 ms so the clip ends without a click.
    const double tail = (seconds - t) / 0.005;
    out[i] = v * std::min(1.0, tail);
  }
  double peak = 0.0;
  for (double v : out) peak = std::max(peak, std::abs(v));
  std::vector<float> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) samples[i] = static_cast<float>(out[i] / peak * kPeak);
  return samples;
}

}  // namespace

std::vector<float> EffectSounds::Stroke() {
  // A wooden blade: a low thump, the body's knock around 1 kHz and a bright contact.
  return Knock(0.14, {{210.0, 0.6, 0.030}, {980.0, 1.0, 0.018}, {1730.0, 0.55, 0.010}, {3150.0, 0.3, 0.005}}, 0.9,
               0.003, 7);
}

std::vector<float> EffectSounds::Bounce() {
  // The ball on the table top: higher and drier than the stroke, with a hollow ring.
  return Knock(0.09, {{1450.0, 0.7, 0.012}, {2650.0, 1.0, 0.008}, {4300.0, 0.45, 0.004}}, 0.7, 0.0015, 11);
}

bool EffectSounds::Write(const std::filesystem::path& folder, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return AudioFile::WriteWav(folder / kStrokeFile, Stroke(), kSampleRate, 1, error) &&
         AudioFile::WriteWav(folder / kBounceFile, Bounce(), kSampleRate, 1, error);
}

}  // namespace tools
