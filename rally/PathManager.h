// The court waypoints the ball flies between. One call of SetupWholePath lays out the next
// exchange: the bounce on the opponent's half, the opponent's racket, the bounce on the player's
// half and the paddle. Heights and depths come from four marker transforms placed in the scene,
// read afresh (world positions) on every call; the lateral x of the paddle and of the opponent
// is drawn from the run's random source. Both bounce points lie on the line, seen from above,
// between the hitter and the receiver. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/base/Math.h"

namespace engine {
class Transform;
}

class PathManager : public engine::Component {
 public:
  // Scene-assigned markers, in court order of growing z: paddlePoint, fromAIMidPoint,
  // fromPaddleMidPoint, AIPoint. paddlePoint and AIPoint must lie at different depths.
  engine::Transform* paddlePoint = nullptr;
  engine::Transform* fromPaddleMidPoint = nullptr;
  engine::Transform* fromAIMidPoint = nullptr;
  engine::Transform* AIPoint = nullptr;
  // The bounce on the opponent's half after the player's return; the landing hints read its x.
  engine::Vec3 savedFloorFromPlayerWaypoint{0.0f};

  // Draws the paddle x in [-range, range] (range from the settings), then the opponent x in
  // [-10, 10], and lays out the exchange from them.
  void SetupWholePath();
  // Lays out the exchange for a given paddle x and opponent x: the draws of SetupWholePath
  // without the randomness. The bounce after the player's return starts from the previous
  // paddle x. Also stores the opponent x in GlobalInfo.
  void SetupWholePath(float paddleX, float opponentX);
  // Lays out a new exchange and returns its first destination.
  engine::Vec3 GetAndStupPlayerFromMidPoint();
  engine::Vec3 GetPaddlePoint() const { return savedPaddleWaypoint; }
  engine::Vec3 GetAIPoint() const { return savedAIWaypoint; }
  engine::Vec3 GetPaddleFloorMidPoint() const { return savedFloorFromPlayerWaypoint; }
  engine::Vec3 GetFromAIMidPoint() const { return savedFloorFromAIWaypoint; }
  // 300 units behind the paddle point, 10 units toward the centre line (past it near the middle).
  engine::Vec3 GetPlayerMissShot() const;
  // 300 units behind the opponent point, 10 units toward the centre line.
  engine::Vec3 GetAIMissShot() const;

 private:
  // The marker's world position; a marker left unset in the scene stops the game, naming it.
  engine::Vec3 MarkerPosition(const engine::Transform* marker, const char* field) const;

  engine::Vec3 savedAIWaypoint{0.0f};
  engine::Vec3 savedPaddleWaypoint{0.0f};
  engine::Vec3 savedFloorFromAIWaypoint{0.0f};
};
