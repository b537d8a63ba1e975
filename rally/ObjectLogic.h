// The ball's flight: flies the ball along a raised curve to a destination in a given time and,
// on arrival, decides hit or miss at the paddle and raises the rally's hit events. One flight at
// a time: every flight and both stages of the finishing smash share the tween id
// "BallAnimation", and a new one silently cancels the old. Flights run in scaled game time, so
// they freeze while the game is paused. Main thread only.
//
// Arrival order: the flight's own callback first (the spawn manager starts the next flight
// there), then onBallBounce, then the event of the destination reached, then the note effects.
// Every hit listener therefore already sees the next flight under way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/events/CallbackList.h"
#include "engine/events/Event.h"
#include "rally/DestinationTargets.h"

class BallEffects;
class GameSettings;
class ObjectCollisionsLogic;
class SpecialMove;

namespace engine {
class Tween;
class TweenSystem;
}  // namespace engine

namespace Halvex {
class GameStateManager;
}

class ObjectLogic : public engine::Component {
 public:
  enum class SpecialMoves : std::int32_t { SuperShot = 10 };

  // Scene-assigned; both must be set.
  BallEffects* ballEffects = nullptr;
  ObjectCollisionsLogic* objectCollisionsLogic = nullptr;
  // Found at creation; asked for god mode at every arrival at the paddle.
  GameSettings* gameSettings = nullptr;
  // The ball reached the paddle point (hit or miss), and once when the scene's first flight
  // (the serve) starts.
  engine::CallbackList<> onPlayerHit;
  engine::CallbackList<> onAIHit;
  // The ball bounced on the opponent's half.
  engine::CallbackList<> onFromPlayerFloorHit;
  // The ball bounced on the player's half.
  engine::CallbackList<> onFromAIFloorHit;
  // Scene-assigned; nothing reads it.
  std::vector<SpecialMove*> specialMovesList;
  Halvex::GameStateManager* gameStateManager = nullptr;
  std::string animationId = "BallAnimation";
  // The current path's waypoints: the raised middle point, then the destination.
  std::vector<engine::Vec3> waypoints;
  std::vector<engine::Vec3> waypointsList;
  // The current flight's arrival callback, raised first at every arrival with the target just
  // reached; every new flight replaces the whole list.
  engine::CallbackList<DestinationTargets> onPatchCompleteInvoke;
  // Every arrival, whatever the destination.
  engine::CallbackList<> onBallBounce;
  // The next flight is the first of the scene's life: the serve.
  bool start = true;

  // For tools that follow the rally (the headless report): a flight has started with its
  // target, duration and arrival (the song position it lands at, negative when not known), and
  // a flight has arrived (raised before anything else of the arrival). Listeners only watch:
  // they must not start, stop or change flights.
  engine::Event<DestinationTargets, float, double> onFlightStarted;
  engine::Event<DestinationTargets> onFlightArrived;

  void OnCreate() override;
  void Inject(engine::Injector& in) override;
  void OnStart() override;

  // Starts a flight to `destination` lasting `time` seconds; `action` is called first on arrival.
  // `arrival` is the song position the flight lands at, as its planner knows it (negative: not
  // known); onFlightStarted carries it.
  void MoveObjectToDestinationInCurvedPath(DestinationTargets target, engine::Vec3 destination, float time,
                                           std::function<void(DestinationTargets)> action, double arrival = -1.0);
  // The chord's midpoint from the ball to `destination`, raised 3.5 units per second of flight.
  engine::Vec3 GetMiddleWaypoint(engine::Vec3 destination, float time) const;
  // Arrival; run by the flight's tween when it completes.
  void OnPathComplete(DestinationTargets target);
  // The finishing smash: the running flight never arrives; the ball dives to a random point low
  // in front of the opponent's end, then flies off the court. Nothing arrives after it.
  void PlaySuperShot();
  // The smash's second stage, from its first stage's end point `destination`.
  void SuperShotEffect(engine::Vec3 destination);

 private:
  engine::TweenSystem& Tweens() const;
  // Flies the current waypoints in `duration` seconds as the ball's one tween.
  engine::Tween& StartPath(float duration);
  // Lays the current waypoints as [middle for (destination, time), destination].
  void LayWaypoints(engine::Vec3 destination, float time);
  // The ball meets the paddle point: hit or miss.
  void HitTestAtPaddle();

  // Where the smash's dive ends (its second stage starts there).
  engine::Vec3 smashDive_{0.0f};
};
