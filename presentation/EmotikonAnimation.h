// The speech-bubble emote above the computer opponent: now and then a funny one when the
// opponent returns the ball, a sad one when the song runs out. An emote grows in, stays for
// emojiHideTime seconds of game time and shrinks away; a new one starts only once the last has
// gone. At the end of the song the pending hide is dropped, so the last emote stays. The emote
// stays upright whatever its parent does. Developer key E: the end-of-song emote. Main thread
// only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Halvex {
class GameStateManager;
}

class EmotikonAnimation : public engine::Component {
 public:
  enum class EmoReason { Sad = 10, Funny = 20, Taunt = 30 };

  static constexpr double kGrowSeconds = 0.4;
  // Percent chance of a funny emote at an opponent's hit.
  static constexpr float kFunnyChance = 10.0f;

  // The emote sprite; set by the scene.
  engine::SpriteRenderer* spriteRenderer = nullptr;
  // Displayed size in world units, and seconds shown before it shrinks away.
  float emojiScale = 1.0f;
  float emojiHideTime = 1.5f;
  std::vector<engine::Sprite> sad;
  std::vector<engine::Sprite> funny;
  std::vector<engine::Sprite> taunt;
  Halvex::GameStateManager* gameStateManager = nullptr;
  bool emoShowing = false;
  // The opponent object that carries the emote; its local scale is compensated.
  engine::Transform* aiOb = nullptr;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  void OnAIHit();
  void OnFinish();
  void AnimateEmotikon(EmoReason reason);
  void HideEmoji();
  // True with a chance of `chance` percent.
  bool GetChance(float chance);
};
