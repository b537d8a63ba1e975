// Where everything of the match stands, in world units (x across the table, y up, z along it
// from the player's end). The table top is y = 0, the floor y = -7; one unit is about 11 cm.
// The super shot's fixed points fit this court: its first stage ends on the floor (y = -7)
// at z = 42, just behind the opponent, and the second flies out over the far stands to
// y = 20 at z = 420.
#pragma once

#include "engine/base/Math.h"

struct CourtLayout {
  // The table: its top, its extent and the net.
  static constexpr float tableTop = 0.0f;
  static constexpr float floorY = -7.0f;
  static constexpr float tableHalfWidth = 8.5f;  // every bounce the waypoints can draw lands on it
  static constexpr float tableNearZ = 4.0f;
  static constexpr float tableFarZ = 32.0f;
  static constexpr float netZ = 18.0f;
  static constexpr float netHeight = 1.5f;

  static constexpr float ballRadius = 0.4f;
  // Where the ball is struck, above the table's ends.
  static constexpr float hitHeight = 3.0f;

  // The four court markers, in rally order along z; the bounce markers hold the ball's centre as
  // it touches the table top.
  static constexpr engine::Vec3 paddlePoint{0.0f, hitHeight, 0.0f};
  static constexpr engine::Vec3 fromAIMidPoint{0.0f, tableTop + ballRadius, 11.0f};
  static constexpr engine::Vec3 fromPaddleMidPoint{0.0f, tableTop + ballRadius, 25.0f};
  static constexpr engine::Vec3 AIPoint{0.0f, hitHeight, 36.0f};

  // The paddle's trigger box. Across: a landing x may lie up to ballHitXRange (4.5) from the
  // centre while the paddle stops at paddleRange (3.3), so the half-width covers the 1.2 between
  // them, the ball's radius and a margin. Along z it reaches far enough toward the table that the
  // ball is seen inside it at the last trigger check before it arrives (up to two frames at
  // 20 units/s), and stops well short of the bounce on the player's half, so the contact
  // always begins after that bounce.
  static constexpr engine::Vec3 paddleColliderSize{3.6f, 3.0f, 3.0f};

  // The players stand on the floor behind their ends of the table.
  static constexpr engine::Vec3 playerPosition{0.0f, floorY, -2.0f};
  static constexpr engine::Vec3 opponentPosition{0.0f, floorY, 38.0f};
  // The ball waits in the player's hand for the serve.
  static constexpr engine::Vec3 ballInHand{0.6f, hitHeight, 0.0f};

  // Behind and above the player, looking down the table.
  static constexpr engine::Vec3 cameraPosition{0.0f, 13.0f, -20.0f};
  static constexpr engine::Vec3 cameraAngles{18.0f, 0.0f, 0.0f};
  static constexpr float cameraFieldOfView = 50.0f;
};
