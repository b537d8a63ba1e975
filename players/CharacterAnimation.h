// The player's character. It decides nothing in the rally: its run animation follows the
// paddle's drag, and its strokes are triggers timed from the ball's flights, so the forehand or
// backhand plays 0.3 s before the ball reaches the paddle, and the finishing smash plays
// instead when the song's last onsets are near. At each game start it plays the serve: a
// routine that tosses the ball with the ball's own animation, swings, then lets the ball go
// for its flight. Sits on the character's object, next to its animation controller.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AnimatorController;
}

namespace Halvex {
class GameStateManager;
class RhythmizationManager;
class SpawnManager;
}  // namespace Halvex

class PaddleController;

class CharacterAnimation : public engine::Component {
 public:
  // Seconds before the ball's arrival at which a stroke plays.
  static constexpr float kStrokeLead = 0.3f;
  // Paddle moves per drag frame at or inside this (either way) do not change the run.
  static constexpr float kRunDeadZone = 0.025f;

  // The character's controller; the scene sets it, else the one on this object is taken.
  engine::AnimatorController* animator = nullptr;
  // The ball's controller, which plays the serve toss; set by the scene.
  engine::AnimatorController* ballanimator = nullptr;
  PaddleController* paddleController = nullptr;
  // Strokes for StrikeOnTheEndTure; entries from index 2 on are drawn.
  std::vector<std::string> stringStrikeAnimation{"Forhend", "Backhend", "SuperAtack1", "SuperAtack2"};
  Halvex::GameStateManager* gameStateManager = nullptr;
  // The paddle's world x, refreshed every frame.
  float paddleX = 0.0f;
  // The latest paddle move that passed the dead zone; sent as "VelX" every frame.
  float blendTreeVelX = 0.0f;
  // Read for animationTime, the duration of the flight just started.
  Halvex::SpawnManager* spawnManager = nullptr;
  bool AIMissShot = false;
  Halvex::RhythmizationManager* rhythmizationManager = nullptr;

  void OnCreate() override;
  void Inject(engine::Injector& in) override;
  void OnStart() override;
  void OnFrame() override;

  // Drag report of the paddle; only `diff` is used.
  void NextMove(float moveX, float diff);
  // The finger went up: stop running ("VelX" keeps its value).
  virtual void IfPointUp();
  // Schedules the stroke for the ball that has just bounced on the player's half.
  void CalculateAnimationTime();
  virtual void Forhend();
  void Backhend();
  void SuperShot();
  void TennisServePlayer();

  // Entry points for key frames of the animation clips.
  void UnParentBallAfterPlayerServe();
  void PlayerMissShotAnimationReset();
  void StrikeOnTheEndTure();
  void IfAIMissShotIsTrue() { AIMissShot = true; }
  void SetAIMissShotFalse() { AIMissShot = false; }
  void FlyBallEvent() {}
  void Idle() {}
  void PlayerMissShotAnimation() {}
  void StrikeRandomAnimation() {}

 private:
  engine::Routine ServeRoutine();
  void ReadDeveloperKeys();
  engine::AnimatorController& Animator() const;
  engine::AnimatorController& BallAnimator() const;
};
