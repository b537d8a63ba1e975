// A process-wide song clock with the same arithmetic as the rhythm walk's own clock: zero is
// set by SetupSongStartupTime, UpdateCurrentTime reads the seconds since then. Nothing drives it
// during play. Main thread only.
#pragma once

namespace engine {
class Time;
}

class RhythmTimeController {
 public:
  RhythmTimeController() = delete;

  static inline float currentTime = 0.0f;
  static inline float timeAtStart = 0.0f;

  // Game time divided by the time scale: the song clocks' time base. At time scale 0 the
  // quotient has no value, so the game time itself is used.
  static double UnscaledGameTime(const engine::Time& time);

  // Both read the current engine's clock.
  static void SetupSongStartupTime();
  static void UpdateCurrentTime();

  static float CurrentTime() { return currentTime; }
  static float GetCurrentTime() { return currentTime; }
  static float TimeAtStart() { return timeAtStart; }
};
