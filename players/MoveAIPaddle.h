// The computer opponent, which never misses. When the player's return leaves the paddle it
// runs sideways (a tween of its world x) to the x the court waypoints drew for it; when the
// ball bounces on its half it schedules a forehand or backhand 0.2 s before the ball reaches
// it. After the player's finishing smash it plays its losing animation and stops moving. Its
// run animation follows its own sideways velocity every frame. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class AnimatorController;
class TweenSystem;
}  // namespace engine

namespace Halvex {
class GameStateManager;
class SpawnManager;
}  // namespace Halvex

class MoveAIPaddle : public engine::Component {
 public:
  // Seconds before the ball's arrival at which a stroke plays.
  static constexpr float kStrokeLead = 0.2f;
  // The opponent arrives this long after the flight to the bounce on its half has landed.
  static constexpr float kArrivalMargin = 0.4f;

  // The opponent's controller; the scene sets it, else the one on this object is taken.
  engine::AnimatorController* animator = nullptr;
  // Fractional part of 0.2 x the opponent's x, sent as "ValX".
  float xValue = 0.0f;
  // The opponent's world x at the previous frame.
  float savedXPos = 0.0f;
  Halvex::GameStateManager* gameStateManager = nullptr;
  // Read for animationTime, the duration of the flight just started.
  Halvex::SpawnManager* spawnManager = nullptr;
  std::string animationMoveId = "AiAnimation";
  // The song is won: player hits no longer move the opponent.
  bool gamefinsh = false;
  // The ball's controller; its object is let go after the opponent's serve. Set by the scene.
  engine::AnimatorController* ballanimator = nullptr;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  // Runs to the x drawn for the opponent's next stroke.
  void MoveAIAnimationToHitBall();
  // Tweens the opponent's world x to `xPosition` over `time` seconds of game time.
  void MoveAIPaddleToBallPosition(float xPosition, float time);
  // Schedules the stroke for the ball that has just bounced on the opponent's half.
  void AIStrikeRandomAnimation();
  virtual void ForhendAi();
  void BackHend();
  // The player's finishing smash has won the song.
  virtual void OnWinGame();

  // Entry points for key frames of the opponent's clips.
  void AIStarServe();
  void UnParentBallAfterServeAI();
  void ScaleEnemy();

 private:
  void RunAnimation();
  engine::TweenSystem& Tweens() const;
  engine::AnimatorController& Animator() const;
};
