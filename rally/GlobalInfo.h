// A small process-wide store beside the court waypoints: the x the opponent moves to for its
// next stroke, and the pointer's horizontal position as the paddle reads it.
#pragma once

class GlobalInfo {
 public:
  GlobalInfo() = delete;

  static inline float savedAIDestination = 0.0f;

  static void SaveAIDestination(float destination) { savedAIDestination = destination; }
  static float GetBallPaddleDestination() { return savedAIDestination; }
  // The pointer's x over the screen width, minus 0.5: -0.5 at the left edge, +0.5 at the right.
  static float GetMousePositionXInPercentages();
};
