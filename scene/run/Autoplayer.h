// Plays the match as a player would, through the same pointer input the paddle reads: it
// presses on the play area whenever the tutorial gate holds the game (that press also starts
// the drag), keeps the finger down, and drags the paddle under the x where the coming return
// will land as soon as the court waypoints have drawn it, at a finger speed a person manages.
// With a miss rate it keeps the paddle away from that fraction of the balls coming to the
// player, on the far side of its range.
//
// The misses are drawn from the autoplayer's own generator, seeded from the run's seed (see
// MissSeed), so the game's random draws are the same with and without misses.
// Attach it to a loaded match scene; it reads the scene as the last frame left it. Main thread
// only.
#pragma once

#include <cstdint>

#include "engine/input/InputFrame.h"
#include "engine/base/Random.h"
#include "rally/DestinationTargets.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace Halvex {
class TutorialManager;
}

class ObjectLogic;
class PaddleController;
class PathManager;
class TouchSurface;

class Autoplayer {
 public:
  // Paddle travel per second of dragging (world units), well under a quick flick.
  static constexpr float kPaddleSpeed = 20.0f;

  Autoplayer(float missRate, std::uint64_t runSeed);
  ~Autoplayer();
  Autoplayer(const Autoplayer&) = delete;
  Autoplayer& operator=(const Autoplayer&) = delete;

  // The generator seed of the misses for a run's seed: one step of a 64-bit linear congruential
  // generator, so it never repeats the game's own sequence.
  static std::uint64_t MissSeed(std::uint64_t runSeed);

  // Starts following the match in `scene` (a scene without a ball, such as the splash, leaves it
  // idle); Detach before the scene goes away.
  void Attach(engine::Scene& scene);
  void Detach();
  // Follows the match of a newly loaded scene: the scene it followed has been destroyed with
  // the ball it listened to, so there is nothing left to unsubscribe from.
  void Reattach(engine::Scene& scene);

  // The input of the next frame, `frameDelta` seconds long, given the input of the last one.
  engine::InputFrame NextInput(const engine::InputFrame& last, double frameDelta);

  // Balls coming to the player so far, and how many of them it chose to miss.
  int ballsToPlayer() const { return ballsToPlayer_; }
  int plannedMisses() const { return plannedMisses_; }

 private:
  void OnFlightStarted(DestinationTargets target, float duration);
  // The paddle x to drag to now.
  float TargetPaddleX() const;

  float missRate_;
  engine::Random missDraws_;
  engine::Scene* scene_ = nullptr;
  ObjectLogic* ball_ = nullptr;
  PaddleController* paddle_ = nullptr;
  PathManager* path_ = nullptr;
  Halvex::TutorialManager* tutorial_ = nullptr;
  TouchSurface* surface_ = nullptr;
  bool pressed_ = false;
  // Where the finger went down (screen fraction, -0.5..0.5) and the paddle x at that moment.
  float fractionDown_ = 0.0f;
  float paddleDown_ = 0.0f;
  bool missThisBall_ = false;
  int ballsToPlayer_ = 0;
  int plannedMisses_ = 0;
};
