// Turns the current song's onset track into the timing of the rally. It keeps a song clock,
// walks the onset track one fixed step at a time, launches the first ball on the first onset
// past the serve delay, and answers how long it is from the audio position to the next onset
// at least a given minimum away (every later flight rests on that answer). It also reports the
// song's progress and pauses and resumes with the match.
//
// From the first onset on the song clock runs `GameStateManager::musicDelay` ahead of the
// audio, so the walk reaches each onset that much before it is heard. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "music/SongData.h"
#include "music/Thresholds.h"

class MusicManager;

namespace Halvex {

class GameStateManager;
class SpawnManager;

class RhythmizationManager : public engine::Component {
 public:
  // Returned by the flight-time searches when no onset far enough away is left.
  static constexpr float kNoOnsetLeft = 999.0f;

  // Scales averageStrength in the first-launch strength test.
  float strengthThreshold = 0.7f;
  float finishTime = 8.0f;
  engine::Event<> onsetInvokeAction;
  // Receives the first launch.
  SpawnManager* paintingDropsSpawner = nullptr;
  // Its audio player's position is the audio time.
  MusicManager* musicManager = nullptr;
  GameStateManager* gameStateManager = nullptr;
  // Recent strengths averaged by UpdateDifferenceInStrength.
  std::vector<float> savedStrengths;

  void Inject(engine::Injector& in) override;
  void OnFixedStep() override { AnalyzeDuringGameplay(); }

  // Takes a song and sets the song clock's zero to now.
  void SetupSongTrack(SongDataRef songData);
  // Advances the clock and consumes at most one onset; runs every fixed step.
  void AnalyzeDuringGameplay();
  void PauseSpawner();
  // Resumes the walk without counting the game time that passed while paused.
  void UnpauseGame();

  bool CheckIfBeatsReady() const { return songsData != nullptr; }
  // Onsets passed / onsets in the song.
  float GetProgress() const;
  // Raises onGameProgress with GetProgress().
  void UpdateProgress() const;
  // At most 3 onsets are left for the walk.
  bool OnLastBeatSeatTrueOnsetsId() const;
  bool IsGameOver() const;
  bool IsSpawningForFirstTime() const { return firstTimeSpawn; }
  // The onset position, as a float.
  float GetCurrentBeat() const { return static_cast<float>(onsetsId); }
  // Onsets in the music manager's current song.
  int GetSongDateLenght() const;
  // The pitch class of the chroma record `i` past the walk's chroma position; 0 past the end.
  float GetCurrentChromaIDInfo(int i) const;
  // Seconds from the audio position to the first onset, from the walk's position on, more than
  // `desiredMinimalTimeAnimation` away; kNoOnsetLeft when there is none. Allocates nothing.
  float GetAnimationTimeToNextDesiredBall(float desiredMinimalTimeAnimation) const;
  float GetAnimationTimeBasedOnZepContent(float desiredMinimalTimeAnimation) const;
  // The same search on the beat track from the walk's beat position.
  float GetAnimationTimeBasedOnBeat(float desiredMinimalTimeAnimation) const;
  // The timestamp of the first onset from the walk's position on past the serve delay; 0 if none.
  float GetAnimationTimeForTheFirstBallInGame() const;
  // The song clock's lead over the audio once the audio is past musicDelay; musicDelay before.
  float GetAnimationTime() const;
  // The music's heard position, in the song's seconds: the point every flight's duration is
  // measured from (negative when no music player is set).
  double SongPosition() const;
  // The song clock as the last step or SetupCurrentTime left it.
  float GetCurrentTime() const { return currentTime; }

  bool CheckThreshold(Thresholds threshold) const;
  void OnThresholdCheck(Thresholds threshold);
  void OnOnsetAction();
  void OnBeatAction() { ++beatsId; }
  void OnChromaAction() { ++chromasId; }
  void OnSegmentAction() {}
  void OnVolumeAction() {}
  void DebugSomeValues() {}
  void InvokeActions() { onsetInvokeAction.Raise(); }
  void ResetIds();
  void SetupCurrentTime();
  // The bin-timestamp twin of OnOnsetAction.
  void OnZepBinTimestamp();
  // Adds `strength` to the window and, 2.5 s of game time later, averages the window and
  // drops its oldest value.
  engine::Routine UpdateDifferenceInStrength(float strength);

  bool CanSpawn() const;
  bool IsTimeAfterServe() const;
  void SpawnObject();

 private:
  float SongClockNow() const;
  float AudioTime() const;
  // Seeks the audio so that it trails the song clock by musicDelay (not before its start).
  void AlignAudioToClock();
  // Seconds from the audio position to the first timestamp of `records` from `from` on more
  // than `minimum` away.
  template <typename Record>
  float TimeToNext(const std::vector<Record>& records, int from, float minimum) const;

  SongDataRef songsData;
  float currentTime = 0.0f;
  float averageStrength = 0.0f;
  float lastSavedSpawnTime = 0.0f;
  float pausedTimer = 0.0f;
  bool pause = false;
  int zepBinTimestamp = 0;
  int onsetsId = 0;
  int chromasId = 0;
  int beatsId = 0;
  int segmentsId = 0;
  int volumeId = 0;
  float timeAtStart = 0.0f;
  bool initialized = false;
  bool firstTimeSpawn = true;
};

}  // namespace Halvex
