#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

float InOutElastic(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // A sine that grows towards the middle and dies away after it: a period of 0.225 of the
  // duration gives about two wobbles on each side, and the phase puts the middle exactly at 0.5.
  constexpr float kAngularFrequency = 2.0f * std::numbers::pi_v<float> / 4.5f;
  const float wave = std::sin((20.0f * t - 11.125f) * kAngularFrequency);
  if (t < 0.5f) return -0.5f * std::exp2(20.0f * t - 10.0f) * wave;
  return 0.5f * std::exp2(10.0f - 20.0f * t) * wave + 1.0f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::Default:
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> * t));
    case Ease::InOutElastic: return InOutElastic(t);
  }
  return t;
}

}  // namespace engine
