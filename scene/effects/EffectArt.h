// The pictures of the match's effects, drawn in code: the sonic ring, the soft flash of an
// arrival, the landing-hint target, the opponent's emotes (sad, funny, taunting faces in a
// speech bubble), and the paint splash masks (white blobs with droplets, alpha for their shape).
// Each call paints a new texture; the scene builder makes them once per scene. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Texture.h"

class EffectArt {
 public:
  EffectArt() = delete;

  enum class Face { Sad, Crying, Laughing, Grinning, Tongue, Wink };

  // A white ring with soft edges, `thickness` a fraction of the radius.
  static std::shared_ptr<engine::Texture> Ring(int size, float thickness);
  // A white glow, brightest in the middle.
  static std::shared_ptr<engine::Texture> Glow(int size);
  // A white target: a ring with a dot in the middle.
  static std::shared_ptr<engine::Texture> Target(int size);
  // A face in a round speech bubble.
  static std::shared_ptr<engine::Texture> Emote(Face face, int size);
  // A paint splash: a white blob with a ragged rim and a few droplets; transparent elsewhere.
  static std::shared_ptr<engine::Texture> SplashMask(int size, std::uint32_t seed);
};
