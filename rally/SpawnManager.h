// Chains the ball's flights, each one landing on an onset of the song. Whenever the ball
// arrives it starts the next flight: the duration is the time to the first onset more than a
// minimum away (the minimum being the configured duration of the previous flight's
// destination), the destination the next one of the cycle FromPlayerMiddle -> AI ->
// FromAIMiddle -> Player, the point from the court waypoints. When no onset is left it plays
// the end of the song: short closing flights, the finish scheduled through the game state
// manager, and the player's last return replaced by the finishing smash. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/events/Event.h"
#include "rally/DestinationTargets.h"

class BallEffects;
class Board;
class BoardViev;
class CharacterAnimation;
class GameSettings;
class MoveAIPaddle;
class MusicManager;
class ObjectLogic;
class PathManager;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Halvex {

class GameStateManager;
class RhythmizationManager;

class SpawnManager : public engine::Component {
 public:
  using DestinationTargets = ::DestinationTargets;

  // Injected.
  RhythmizationManager* rhythmizationManager = nullptr;
  MusicManager* musicManager = nullptr;
  PathManager* pathManager = nullptr;
  // Told that it lost, after the finishing smash.
  MoveAIPaddle* moveAIPaddle = nullptr;
  CharacterAnimation* characterAnimation = nullptr;
  Board* board = nullptr;
  BallEffects* ballEffects = nullptr;
  BoardViev* boardViev = nullptr;
  // Scene-assigned.
  engine::GameObject* ball = nullptr;
  engine::GameObject* player = nullptr;
  engine::GameObject* AI = nullptr;
  // The ball; its ObjectLogic flies the flights.
  engine::GameObject* spawnableObject = nullptr;
  // Whatever the rally leaves lying around goes under this; cleared when the player fails.
  engine::Transform* trashCollector = nullptr;
  // Flights started.
  int currentNumberOfSpawnedObjects = 0;
  // Found at creation; schedules the finish.
  GameStateManager* gameStateManager = nullptr;
  // Seconds of the flight most recently started. The player, the opponent and the sounds read
  // it from their hit callbacks, which run once the next flight is under way.
  float animationTime = 0.0f;
  // The song position at which the flight most recently started lands: the position its
  // duration was measured from plus that duration (negative when no music plays). The sounds
  // are timed on it.
  double flightArrival = -1.0;
  // The flight most recently started is one of the fixed-length closing flights: the search
  // found no onset far enough away to aim it at.
  bool closingFlight = false;
  // A flight has ended: the ball's world position and the destination just reached. Raised
  // before the next flight starts.
  engine::Event<engine::Vec3, DestinationTargets> onAnimationComplete;
  // The end of the song has been reached.
  bool endGame = false;
  // The score effect replayed at the finishing smash; needs an animation controller.
  engine::GameObject* effectScore = nullptr;

  void OnCreate() override;
  void Inject(engine::Injector& in) override;
  void OnFrame() override;

  // Starts the next flight; the argument carries nothing.
  virtual void ManageObjectsOnBeat(float spawnerId);
  // The ball's arrival callback for every flight.
  void OnAnimationFinished(DestinationTargets target);
  // The point of the destination due now; moves the cycle on.
  engine::Vec3 GetCurrentBallDestination();
  // Seconds to the first onset more than the current minimum away; kNoOnsetLeft (999) when
  // none is left. Virtual so a test can script the song's answers.
  virtual float ManageAnimationTime();
  float GetAnimationTime() const { return animationTime; }
  // The end of the song: finish in 6 s of game time.
  void IfGameFinish();
  void PlaySuperShot();
  // The opponent has lost the rally.
  void DelayedAIAnimation();
  // Destroys everything in the trash container.
  virtual void ClearAllTheBalls();
  // After a continue: the ball in flight counts as touched by the paddle.
  virtual void OnGameReset();

 private:
  ObjectLogic& BallLogic() const;

  ObjectLogic* currentObjectLogic = nullptr;
  // Unused: the durations are read through the shared settings.
  GameSettings* gameSettings = nullptr;
  float desiredMinimalTimeAnimation = 0.5f;
  DestinationTargets currentDestinationTarget = DestinationTargets::FromPlayerMiddle;
  // Super-shot mode: the player's next return is replaced by the finishing smash.
  bool kiszka = false;
};

}  // namespace Halvex
