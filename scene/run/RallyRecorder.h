// Follows a match for a run's report: every ball flight (its target, its start and aimed
// arrival on the audio clock, whether it is an onset flight or one of the fixed closing
// flights, its real arrival), every failure and end the game announces, and every pause with
// the song time it ran on from. It only watches.
//
// A flight counts as closing when the spawn manager says so: the search that timed it found no
// onset far enough away. It follows the session's scene across reloads. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "match/EndGameData.h"
#include "rally/DestinationTargets.h"
#include "scene/run/RunReport.h"

class GameSession;

namespace engine {
class Scene;
}

namespace Halvex {
class SpawnManager;
}

class MusicManager;
class ObjectLogic;
class PauseMenu;

class RallyRecorder {
 public:
  RallyRecorder() = default;
  ~RallyRecorder();
  RallyRecorder(const RallyRecorder&) = delete;
  RallyRecorder& operator=(const RallyRecorder&) = delete;

  // Starts following the match of `session`; Detach (or destroy this) before the session goes.
  void Attach(GameSession& session);
  void Detach();

  // The report as the match stands: the song, its progress and stars, its stored record, the
  // flights and failures seen so far, the session's frames, with what the front-end knows: the
  // run's seed, how it ended, the game time it simulated and the wall time its frames took.
  RunReport Report(std::uint64_t seed, RunReport::EndReason reason, double simulatedSeconds, double wallSeconds) const;

  const std::vector<RunReport::Flight>& flights() const { return flights_; }
  const std::vector<RunReport::Failure>& failures() const { return failures_; }
  const std::vector<RunReport::Pause>& pauses() const { return pauses_; }
  // The game has announced a completed song (a finish, or a second failure).
  bool completed() const { return completed_; }
  double AudioTime() const;

 private:
  void AttachToScene(engine::Scene& scene);
  void DetachFromScene();
  void OnSceneLoaded();
  void OnFlightStarted(DestinationTargets target, float duration, double arrival);
  void OnFlightArrived(DestinationTargets target);
  void OnGameEnd(const EndGameData& data);
  void OnPaused();
  void OnResumed();

  GameSession* session_ = nullptr;
  ObjectLogic* ball_ = nullptr;
  MusicManager* music_ = nullptr;
  Halvex::SpawnManager* spawner_ = nullptr;
  PauseMenu* pause_ = nullptr;
  bool subscribedToHub_ = false;
  std::vector<RunReport::Flight> flights_;
  std::vector<RunReport::Failure> failures_;
  std::vector<RunReport::Pause> pauses_;
  bool completed_ = false;
};
