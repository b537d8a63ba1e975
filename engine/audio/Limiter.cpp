#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"

namespace engine {
namespace {

// Closer to 1 than this the gain is 1 again, so the mix below the ceiling is left exactly as it
// was (the distance is a thousandth of a decibel).
constexpr float kUnityDistance = 1e-4f;

// Frames looked at together while the gain is 1: a run this long is checked in one go.
constexpr int kRunFrames = 8;

// Whether a sample passes untouched at a gain of 1: finite and not above the ceiling (NaN and
// the infinities fail the comparison).
bool Quiet(float sample) { return std::abs(sample) <= Limiter::kCeiling; }

// The first frame from `from` on that a gain of 1 does not let through as it is, or `frames`.
// Most of a game's mix is such frames; runs of them are checked without a branch per sample.
int FirstLoudFrame(const float* stereo, int from, int frames) {
  int i = from;
  for (; i + kRunFrames <= frames; i += kRunFrames) {
    const float* run = stereo + 2 * i;
    bool loud = false;
    for (int k = 0; k < 2 * kRunFrames; ++k) loud |= !Quiet(run[k]);
    if (loud) break;
  }
  for (; i < frames; ++i)
    if (!Quiet(stereo[2 * i]) || !Quiet(stereo[2 * i + 1])) return i;
  return frames;
}

// One frame at `gain`, turned down further when it would cross the ceiling; the gain after it.
float Limit(float* frame, float gain) {
  if (!std::isfinite(frame[0]) || !std::isfinite(frame[1])) {  // a broken clip: none of it reaches the speaker
    frame[0] = frame[1] = 0.0f;
    return gain;
  }
  const float peak = std::max(std::abs(frame[0]), std::abs(frame[1]));
  if (peak * gain > Limiter::kCeiling) gain = Limiter::kCeiling / peak;
  if (gain == 1.0f) return gain;
  // Clamped too, for the last bit of rounding in kCeiling / peak * peak.
  frame[0] = std::clamp(frame[0] * gain, -Limiter::kCeiling, Limiter::kCeiling);
  frame[1] = std::clamp(frame[1] * gain, -Limiter::kCeiling, Limiter::kCeiling);
  return gain;
}

}  // namespace

Limiter::Limiter(int sampleRate) { SetSampleRate(sampleRate); }

void Limiter::SetSampleRate(int sampleRate) {
  RB_ASSERT(sampleRate > 0, "Limiter needs a sample rate > 0");
  release_ = static_cast<float>(std::exp(-1.0 / (kReleaseSeconds * sampleRate)));
}

void Limiter::Process(float* stereo, int frames) {
  float gain = gain_;
  int i = 0;
  while (i < frames) {
    if (gain == 1.0f) {
      // The quiet frames pass as they are, up to the next loud one.
      if ((i = FirstLoudFrame(stereo, i, frames)) == frames) break;
      gain = Limit(stereo + 2 * i, gain);
      ++i;
      continue;
    }
    // On its way back to 1 the gain takes one step a frame, the frame's own work aside, until it
    // is close enough to be 1 again; that frame is then one of those passed at 1.
    for (; i < frames; ++i) {
      const float next = 1.0f - (1.0f - gain) * release_;
      if (1.0f - next < kUnityDistance) {
        gain = 1.0f;
        break;
      }
      gain = Limit(stereo + 2 * i, next);
    }
  }
  gain_ = gain;
}

}  // namespace engine
