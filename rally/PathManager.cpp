/*
 * Works out the points of one exchange from the scene's markers and two lateral positions, and
 * keeps them until the next layout replaces them. The paddle x of one layout is where the next
 * one's first bounce starts from, so layouts form a chain and their order matters. The miss shots
 * start from the saved x values but read depth and height from the markers again.
 */
#include "rally/PathManager.h"

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "rally/GameSettings.h"
#include "rally/GlobalInfo.h"

namespace {

// Toward the centre line by 10 units, and past it when the point is nearer than that.
float TowardCentre(float x) { return x > 0.0f ? x - 10.0f : x + 10.0f; }

// Taken off the paddle's z and added to the opponent's, so both misses fly away from the court.
constexpr float kMissDepth = 300.0f;

}  // namespace

engine::Vec3 PathManager::MarkerPosition(const engine::Transform* marker, const char* field) const {
  RB_ASSERT(marker != nullptr, std::string("PathManager.") + field + " not set on '" + gameObject().name() + "'");
  return marker->position();
}

void PathManager::SetupWholePath() {
  const GameSettings* settings = GameSettings::Instance();
  RB_ASSERT(settings != nullptr, "PathManager needs an active GameSettings in the scene");
  const float range = settings->GetBallHitRange();
  // The paddle is drawn before the opponent; a seeded run depends on that order.
  const float paddleX = engine().random().Range(-range, range);
  const float opponentX = engine().random().Range(-10.0f, 10.0f);
  SetupWholePath(paddleX, opponentX);
}

void PathManager::SetupWholePath(float paddleX, float opponentX) {
  // Where the ball is being returned from right now.
  const float leavingX = savedPaddleWaypoint.x;
  // All the markers are checked and read before a saved waypoint changes, and the old paddle x has
  // already been copied.
  const engine::Vec3 paddle = MarkerPosition(paddlePoint, "paddlePoint");
  const engine::Vec3 opponent = MarkerPosition(AIPoint, "AIPoint");
  const engine::Vec3 fromPaddle = MarkerPosition(fromPaddleMidPoint, "fromPaddleMidPoint");
  const engine::Vec3 fromAI = MarkerPosition(fromAIMidPoint, "fromAIMidPoint");
  const float span = opponent.z - paddle.z;
  RB_ASSERT(span != 0.0f, "PathManager on '" + gameObject().name() +
                              "': paddlePoint and AIPoint lie at the same depth, the bounces cannot be placed");

  savedAIWaypoint = {opponentX, opponent.y, opponent.z};
  // Interpolates x along the line from the old paddle x to the opponent. With the paddle at z 0,
  // the opponent at z 40 and this bounce at z 30, leaving x 2 for x -6 gives 2 + (-8) * 30 / 40 =
  // -4.
  savedFloorFromPlayerWaypoint = {leavingX + (opponentX - leavingX) * (fromPaddle.z - paddle.z) / span, fromPaddle.y,
                                  fromPaddle.z};
  savedPaddleWaypoint = {paddleX, paddle.y, paddle.z};
  savedFloorFromAIWaypoint = {paddleX + (opponentX - paddleX) * (fromAI.z - paddle.z) / span, fromAI.y, fromAI.z};
  GlobalInfo::SaveAIDestination(opponentX);
}

// Each call draws a new exchange and replaces the other waypoints too, so call it once per
// exchange and use the getters for the rest.
engine::Vec3 PathManager::GetAndStupPlayerFromMidPoint() {
  SetupWholePath();
  return savedFloorFromPlayerWaypoint;
}

engine::Vec3 PathManager::GetPlayerMissShot() const {
  const engine::Vec3 paddle = MarkerPosition(paddlePoint, "paddlePoint");
  // A saved x of 14 gives 4, while 4 gives -6 and 0 gives 10.
  return {TowardCentre(savedPaddleWaypoint.x), paddle.y, paddle.z - kMissDepth};
}

engine::Vec3 PathManager::GetAIMissShot() const {
  const engine::Vec3 opponent = MarkerPosition(AIPoint, "AIPoint");
  return {TowardCentre(savedAIWaypoint.x), opponent.y, opponent.z + kMissDepth};
}
