#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"

namespace engine {
namespace {

// Closer to 1 than this the gain is 1 again, so the mix below the ceiling is left exactly as it
// was (the distance is a thousandth of a decibel).
constexpr float kUnityDistance = 1e-4f;

}  // namespace

Limiter::Limiter(int sampleRate) { SetSampleRate(sampleRate); }

void Limiter::SetSampleRate(int sampleRate) {
  RB_ASSERT(sampleRate > 0, "Limiter needs a sample rate > 0");
  release_ = static_cast<float>(std::exp(-1.0 / (kReleaseSeconds * sampleRate)));
}

void Limiter::Process(float* stereo, int frames) {
  float gain = gain_;
  for (int i = 0; i < frames; ++i) {
    float* frame = stereo + 2 * i;
    if (gain < 1.0f) {
      gain = 1.0f - (1.0f - gain) * release_;
      if (1.0f - gain < kUnityDistance) gain = 1.0f;
    }
    if (!std::isfinite(frame[0]) || !std::isfinite(frame[1])) {  // a broken clip: none of it reaches the speaker
      frame[0] = frame[1] = 0.0f;
      continue;
    }
    const float peak = std::max(std::abs(frame[0]), std::abs(frame[1]));
    if (peak * gain > kCeiling) gain = kCeiling / peak;
    if (gain == 1.0f) continue;
    // Clamped too, for the last bit of rounding in kCeiling / peak * peak.
    frame[0] = std::clamp(frame[0] * gain, -kCeiling, kCeiling);
    frame[1] = std::clamp(frame[1] * gain, -kCeiling, kCeiling);
  }
  gain_ = gain;
}

}  // namespace engine
