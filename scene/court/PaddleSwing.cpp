/*
 * Maps a state name and clip time to a move and a turn, with no stored state. Each stroke blends
 * between fixed end poses through an eased time, and an unlisted state leaves the paddle where it
 * is.
 */
#include "scene/court/PaddleSwing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Ease(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Starts and stops with zero speed: 0.25 gives about 0.16, 0.5 stays 0.5.
  return t * t * (3.0f - 2.0f * t);
}
float Mix(float a, float b, float t) { return a + (b - a) * t; }
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A stroke across the body: `side` +1 from the right (forehand), -1 from the left (backhand).
PaddleSwing::Offset Stroke(float t, float side) {
  const float s = Ease(t);
  // The forehand goes from x 0.8 to -0.8 and is lifted by 0.5 halfway; side mirrors x and the y
  // and z turns.
  return {{side * Mix(0.8f, -0.8f, s), 0.5f * std::sin(kPi * s), Mix(-0.9f, 1.0f, s)},
          {0.0f, side * Mix(40.0f, -50.0f, s), side * Mix(-20.0f, 20.0f, s)}};
}

}  // namespace

PaddleSwing::Offset PaddleSwing::For(const std::string& state, double normalizedTime) {
  // Past one loop the time stays at 1, so a finished stroke holds its last offset instead of
  // repeating.
  const float t = std::clamp(static_cast<float>(normalizedTime), 0.0f, 1.0f);
  if (state == "Forhend") return Stroke(t, 1.0f);
  if (state == "Backhend") return Stroke(t, -1.0f);
  if (state == "Serve") {
    if (t < 0.5f) {
      const float wind = Ease(t / 0.5f);
      return {{0.0f, 0.8f * wind, -1.0f * wind}, {-25.0f * wind, 0.0f, 0.0f}};
    }
    // The strike starts from the values the wind-up ends on (0.8, -1.0, -25 degrees); keep both in
    // step, or the paddle jumps at t = 0.5.
    const float strike = Ease((t - 0.5f) / 0.5f);
    return {{0.0f, Mix(0.8f, 0.2f, strike), Mix(-1.0f, 1.2f, strike)}, {Mix(-25.0f, 30.0f, strike), 0.0f, 0.0f}};
  }
  if (StartsWith(state, "SuperAtack")) {
    // Up overhead with the jump, then down through the smash.
    if (t < 0.45f) {
      const float raise = Ease(t / 0.45f);
      return {{-0.4f * raise, 6.0f * raise, -0.5f * raise}, {-60.0f * raise, 0.0f, 0.0f}};
    }
    const float smash = Ease((t - 0.45f) / 0.55f);
    return {{-0.4f, Mix(6.0f, 0.5f, smash), Mix(-0.5f, 1.5f, smash)}, {Mix(-60.0f, 35.0f, smash), 0.0f, 0.0f}};
  }
  if (StartsWith(state, "Lost")) return {{0.0f, -1.0f, -0.3f}, {30.0f, 0.0f, 0.0f}};
  return {};
}
