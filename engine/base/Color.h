// An RGBA colour with float channels, 0 to 1 (values above 1 are allowed for bright effects).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  // Spelled out so that Color(r, g, b, a) builds with every compiler the game is built with, not
  // only those that take parentheses for an aggregate's members.
  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color FromBytes(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8, std::uint8_t a8 = 255) {
    return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Each channel clamped to 0..1 and rounded to a byte (NaN gives 0): R, G, B, A.
  std::array<std::uint8_t, 4> ToBytes() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }
  static std::uint8_t ToByte(float channel) {
    // Written so that NaN becomes 0.
    const float scaled = (channel > 0.0f ? (channel < 1.0f ? channel : 1.0f) : 0.0f) * 255.0f;
    // Rounded half up, as std::lround rounds a number this size, without its library call:
    // the fraction of a float below 2^23 is exact.
    const int whole = static_cast<int>(scaled);
    return static_cast<std::uint8_t>(whole + (scaled - static_cast<float>(whole) >= 0.5f ? 1 : 0));
  }
  bool operator==(const Color&) const = default;
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

}  // namespace engine
