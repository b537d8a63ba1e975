/*
 * Paints each picture by measuring, for every pixel, a signed distance to the shapes in it,
 * negative inside. Paint walks the pixels and calls the picture's shading function; Inside turns a
 * distance into an alpha with a soft edge, and Over stacks coloured layers. Shapes combine by
 * arithmetic on their distances: the smaller of two joins them, the larger keeps only their
 * overlap. Emote is the layered, coloured picture; the others are plain white and carry their
 * shape in alpha alone.
 */
#include "scene/effects/EffectArt.h"
#include "scene/Palette.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

using engine::Color;
using engine::Texture;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Paints every pixel from its position in -1..1 (y up) with `shade`.
std::shared_ptr<Texture> Paint(int size, const char* name, const std::function<Color(float, float)>& shade) {
  auto texture = std::make_shared<Texture>(size, size, engine::kClear, name);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples at the pixel's centre: with size 4, x = 0 gives -0.75 and x = 3 gives 0.75, so the
      // picture is symmetrical. One pixel is 2 / size wide in these units, which is how the soft
      // widths below are chosen.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      const float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f;
      texture->SetPixel(x, y, shade(u, v));
    }
  texture->Apply();
  return texture;
}

// 1 inside a distance, 0 outside, with an edge `soft` wide.
float Inside(float distance, float soft) { return std::clamp(0.5f - distance / soft, 0.0f, 1.0f); }

// Lays `top` over `bottom` by its alpha.
Color Over(const Color& bottom, const Color& top) {
  // Colours are not premultiplied, so the mix is divided by the resulting alpha. Two layers of
  // alpha 0.5 give 0.75, with the top weighing 2/3 and the bottom 1/3.
  const float a = top.a + bottom.a * (1.0f - top.a);
  // Two fully transparent layers would otherwise divide by zero in mix.
  if (a <= 0.0f) return engine::kClear;
  auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1.0f - top.a)) / a; };
  return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Distance to the arc of a circle around (cx, cy) of radius r, between angles a0 and a1.
float ArcDistance(float x, float y, float cx, float cy, float r, float a0, float a1) {
  // atan2 returns -pi to pi, so a0 and a1 must lie in that range, with a0 no greater than a1 as
  // std::clamp requires.
  const float angle = std::atan2(y - cy, x - cx);
  const float clamped = std::clamp(angle, a0, a1);
  const float px = cx + r * std::cos(clamped), py = cy + r * std::sin(clamped);
  return Length(x - px, y - py);
}

// The features of each face, over the face disc (coordinates in the face's own -1..1 space).
Color Features(EffectArt::Face face, float x, float y, Color c, float soft) {
  // Half the line's width, since ink subtracts it from the distance to the line's middle: strokes
  // come out 0.14 wide.
  const float stroke = 0.07f;
  auto ink = [&](float distance, const Color& color = Palette::kEmoteInk) {
    return Over(c, color.WithAlpha(Inside(distance - stroke, soft)));
  };
  using Face = EffectArt::Face;
  const bool closedEyes = face == Face::Laughing;
  // Eyes: dots, or happy arcs when laughing; a wink closes the right one.
  for (float side : {-1.0f, 1.0f}) {
    const float ex = 0.35f * side, ey = 0.25f;
    if (closedEyes || (face == Face::Wink && side > 0.0f))
      c = ink(ArcDistance(x, y, ex, ey - 0.08f, 0.14f, 0.2f, kPi - 0.2f));
    else
      c = Over(c, Palette::kEmoteInk.WithAlpha(Inside(Length(x - ex, y - ey) - 0.11f, soft)));
  }
  switch (face) {
    case Face::Sad:
    case Face::Crying:
      // The upper part of a circle centred below the mouth makes a frown: its middle is at y =
      // -0.26 and its ends drop to about -0.5.
      c = ink(ArcDistance(x, y, 0.0f, -0.62f, 0.36f, 0.35f, kPi - 0.35f));
      if (face == Face::Crying)
        c = Over(c, Palette::kTear.WithAlpha(Inside(Length((x + 0.36f) * 1.4f, y + 0.1f) - 0.12f, soft)));
      break;
    case Face::Laughing:
    case Face::Grinning: {
      // An open mouth: the lower half of a disc.
      const float mouth = std::max(Length(x, (y + 0.12f) * 1.2f) - 0.48f, y + 0.12f);
      c = Over(c, Palette::kEmoteInk.WithAlpha(Inside(mouth, soft)));
      // The teeth are the part of the mouth above y = -0.26, a white strip reaching up to the
      // mouth's flat edge at -0.12.
      if (face == Face::Grinning) c = Over(c, engine::kWhite.WithAlpha(Inside(std::max(mouth, -(y + 0.26f)), soft)));
      break;
    }
    case Face::Tongue:
    case Face::Wink:
      // A straight mouth: the second term is zero until x passes 0.35 on either side, then grows
      // and ends the line.
      c = ink(std::abs(y + 0.3f) + std::max(0.0f, std::abs(x) - 0.35f) - 0.0f);
      // Only the part below the middle of the mouth line is kept, so the tongue hangs from it.
      c = Over(c, Palette::kTongue.WithAlpha(Inside(Length(x - 0.1f, (y + 0.45f) * 1.1f) - 0.2f, soft) *
                                             (y < -0.3f ? 1.0f : 0.0f)));
      break;
  }
  return c;
}

}  // namespace

std::shared_ptr<Texture> EffectArt::Ring(int size, float thickness) {
  const float soft = 4.0f / static_cast<float>(size);
  return Paint(size, "sonicRing", [=](float u, float v) {
    const float r = Length(u, v);
    // The band is moved inwards by soft so that its outer edge fades out before the texture's
    // border. With size 64 and thickness 0.2 it is centred on 0.8375 and spans 0.7375 to 0.9375.
    const float band = std::abs(r - (1.0f - thickness * 0.5f - soft)) - thickness * 0.5f;
    return engine::kWhite.WithAlpha(Inside(band, soft));
  });
}

std::shared_ptr<Texture> EffectArt::Glow(int size) {
  return Paint(size, "glow", [](float u, float v) {
    // Without the cap the square in the next line would grow again past radius 1 and light up the
    // corners.
    const float r = std::min(1.0f, Length(u, v));
    const float a = (1.0f - r) * (1.0f - r);
    // The gain makes a solid core out to a radius of about 0.21; halfway out the alpha is 0.4.
    return engine::kWhite.WithAlpha(std::min(1.0f, a * 1.6f));
  });
}

std::shared_ptr<Texture> EffectArt::Target(int size) {
  const float soft = 3.0f / static_cast<float>(size);
  return Paint(size, "target", [=](float u, float v) {
    const float r = Length(u, v);
    const float ring = Inside(std::abs(r - 0.8f) - 0.1f, soft);
    const float dot = Inside(r - 0.25f, soft);
    const float fill = 0.25f * Inside(r - 0.9f, soft);
    // Taking the largest, not the sum, lets the faint fill lie under the ring and dot without
    // brightening them.
    return engine::kWhite.WithAlpha(std::max({ring, dot, fill}));
  });
}

std::shared_ptr<Texture> EffectArt::Emote(Face face, int size) {
  const float soft = 3.0f / static_cast<float>(size);
  return Paint(size, "emote", [=](float u, float v) {
    // A round bubble with a tail at its lower left, a rim, and the face inside.
    const float bubble = Length(u, v + 0.05f) - 0.86f;
    // Four half-planes whose overlap is the tail, between v = -0.98 and -0.5, with a slanted right
    // side.
    const float tail = std::max({-(u + 0.75f), u + 0.25f - (v + 1.0f) * 0.6f, -(v + 0.98f), v + 0.5f});
    const float shape = std::min(bubble, tail);
    // The dark layer reaches 0.04 outside the shape and the white one stops 0.03 inside it, which
    // leaves a rim 0.07 wide.
    Color c = Palette::kOutline.WithAlpha(Inside(shape - 0.04f, soft));
    c = Over(c, engine::kWhite.WithAlpha(Inside(shape + 0.03f, soft)));
    // Rescales so the face disc has radius 1. Distances grow by the same factor, so soft is
    // divided by 0.66 too, to keep edges equally sharp in pixels.
    const float fx = u / 0.66f, fy = (v + 0.05f) / 0.66f;
    const float faceDistance = Length(fx, fy) - 1.0f;
    // The margin leaves room for the disc's soft outer edge, which at size 128 reaches only about
    // 0.018 past the rim.
    if (faceDistance < 0.1f) {
      c = Over(c, Palette::kEmoteFace.WithAlpha(Inside(faceDistance, soft / 0.66f)));
      if (faceDistance < 0.0f) c = Features(face, fx, fy, c, soft / 0.66f);
    }
    return c;
  });
}

std::shared_ptr<Texture> EffectArt::SplashMask(int size, std::uint32_t seed) {
  // All random numbers are drawn here, before painting, and in a fixed order; adding or reordering
  // draws changes the picture that a given seed produces.
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // The blob's rim wobbles by a few waves of random phase; droplets sit around it.
  struct Wave {
    float count, phase, depth;
  };
  std::vector<Wave> waves;
  waves.reserve(4);
  // The wave counts are 3, 5, 7 and 9. They must stay whole numbers so that the rim meets itself
  // where atan2 jumps from pi to -pi.
  for (int i = 0; i < 4; ++i)
    waves.push_back({static_cast<float>(3 + i * 2), unit(random) * 2.0f * kPi, 0.05f + 0.05f * unit(random)});
  struct Drop {
    float x, y, r;
  };
  std::vector<Drop> drops;
  for (int i = 0; i < 6; ++i) {
    const float angle = unit(random) * 2.0f * kPi, distance = 0.68f + 0.22f * unit(random);
    drops.push_back({distance * std::cos(angle), distance * std::sin(angle), 0.05f + 0.07f * unit(random)});
  }
  const float soft = 2.0f / static_cast<float>(size);
  return Paint(size, "splashMask", [=](float u, float v) {
    const float angle = std::atan2(v, u);
    float rim = 0.52f;
    for (const Wave& w : waves) rim += w.depth * std::sin(w.count * angle + w.phase);
    float distance = Length(u, v) - rim;
    for (const Drop& d : drops) distance = std::min(distance, Length(u - d.x, v - d.y) - d.r);
    return engine::kWhite.WithAlpha(Inside(distance, soft));
  });
}
