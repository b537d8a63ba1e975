/*
 * Drives the rally's timing from a song's time-sorted tracks. SetupSongTrack zeroes the clock and
 * the track positions; from then on a fixed step refreshes currentTime and, when the onset at
 * onsetsId is due, hands it to OnOnsetAction, which may launch the first ball and then moves
 * onsetsId on. The flight-time searches start at those same positions but measure from the audio
 * player's position instead of currentTime, so the music manager and its player must be set before
 * a search runs on a song.
 */
#include "music/RhythmizationManager.h"

#include <algorithm>
#include <numeric>
#include <sstream>

#include "engine/audio/AudioPlayer.h"
#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/di/Injector.h"
#include "engine/base/Log.h"
#include "match/EventsProvider.h"
#include "match/GameStateManager.h"
#include "music/MusicManager.h"
#include "music/RhythmTimeController.h"
#include "rally/GameSettings.h"
#include "rally/SpawnManager.h"
#include "services/GlobalInfos.h"

namespace Halvex {

namespace {

// A record is due once the clock equals or passes its timestamp. The sign is tested before the
// cast, since a negative position would turn into a huge index. A position past the end is never
// due, which is what stops the walk after the last record.
template <typename Record>
bool Reached(const std::vector<Record>& records, int position, float clock) {
  return position >= 0 && static_cast<std::size_t>(position) < records.size() &&
         clock >= records[static_cast<std::size_t>(position)].timestamp;
}

// Read from the settings on every call and not cached, so the first-ball search and the launch
// test both see the current value.
float ServeDelay() {
  GameSettings* settings = GameSettings::Instance();
  RB_ASSERT(settings != nullptr, "RhythmizationManager needs an active GameSettings in the scene");
  return settings->GetServeDelay();
}

}  // namespace

void RhythmizationManager::Inject(engine::Injector& in) {
  in.Required(paintingDropsSpawner, "paintingDropsSpawner");
  in.Required(musicManager, "musicManager");
  in.Required(gameStateManager, "gameStateManager");
}

float RhythmizationManager::SongClockNow() const {
  return static_cast<float>(RhythmTimeController::UnscaledGameTime(time()) - timeAtStart);
}

double RhythmizationManager::SongPosition() const {
  return musicManager && musicManager->delayedAudioSource ? musicManager->delayedAudioSource->Position() : -1.0;
}

float RhythmizationManager::AudioTime() const {
  return static_cast<float>(musicManager->delayedAudioSource->Position());
}

// Runs when the first onset or bin is consumed, and the clock itself is left alone. With a music
// delay of 2 s and the clock at 5.0, the audio is moved to 3.0.
void RhythmizationManager::AlignAudioToClock() {
  // A first onset earlier than the music delay would ask for a time before the song's start.
  const float target = currentTime - GameStateManager::musicDelay;
  musicManager->delayedAudioSource->SetPosition(std::max(0.0f, target));
}

// Resetting the positions also makes the next onset number 0 again, and that is what triggers the
// audio seek in OnOnsetAction. Until `initialized` is set here, fixed steps do nothing.
void RhythmizationManager::SetupSongTrack(SongDataRef songData) {
  RB_ASSERT(songData != nullptr, "RhythmizationManager.SetupSongTrack with no song");
  songsData = std::move(songData);
  ResetIds();
  timeAtStart = static_cast<float>(RhythmTimeController::UnscaledGameTime(time()));
  pause = false;
  initialized = true;
  std::ostringstream line;
  line << "TIME AT START: " << timeAtStart;
  engine::Log::Info(line.str());
}

// While paused the method returns before touching currentTime, so the getters keep answering with
// the last clock value. Two onsets with the same timestamp are consumed on two successive steps.
void RhythmizationManager::AnalyzeDuringGameplay() {
  if (!initialized || pause) return;
  currentTime = SongClockNow();
  if (CheckThreshold(Thresholds::onset)) OnOnsetAction();
}

void RhythmizationManager::PauseSpawner() {
  pause = true;
  pausedTimer = static_cast<float>(time().time());
}

// Moves the clock's zero forward by the length of the pause: paused at 130 and resumed at 150, a
// timeAtStart of 100 becomes 120. It relies on PauseSpawner having stored pausedTimer first.
void RhythmizationManager::UnpauseGame() {
  timeAtStart += static_cast<float>(time().time()) - pausedTimer;
  pause = false;
}

float RhythmizationManager::GetProgress() const {
  if (!songsData || songsData->onsets.empty()) return 0.0f;
  return static_cast<float>(onsetsId) / static_cast<float>(songsData->onsets.size());
}

void RhythmizationManager::UpdateProgress() const { EventsProvider::onGameProgress.Raise(GetProgress()); }

// With 10 onsets this is false at position 6 (10 - 6 - 3 = 1) and true from position 7. Without a
// song the count is 0, so it is true.
bool RhythmizationManager::OnLastBeatSeatTrueOnsetsId() const {
  const int count = songsData ? static_cast<int>(songsData->onsets.size()) : 0;
  return count - onsetsId - 3 <= 0;
}

// Also true when no song is set, since 0 >= 0.
bool RhythmizationManager::IsGameOver() const {
  const int count = songsData ? static_cast<int>(songsData->onsets.size()) : 0;
  return onsetsId >= count;
}

// Counts the music manager's song, not the songsData being walked, so the two can differ until
// SetupSongTrack has been given the same song.
int RhythmizationManager::GetSongDateLenght() const {
  const SongDataRef& song = musicManager->songData;
  return song ? static_cast<int>(song->onsets.size()) : 0;
}

// A C comes back as 3.0. Because A is 0, a position outside the track and a real A give the same
// answer.
float RhythmizationManager::GetCurrentChromaIDInfo(int i) const {
  const long position = static_cast<long>(chromasId) + i;
  if (!songsData || position < 0 || position >= static_cast<long>(songsData->chromas.size())) return 0.0f;
  return static_cast<float>(songsData->chromas[static_cast<std::size_t>(position)].note);
}

// The comparison is strict and the audio position is read once for the whole search. With the
// audio at 10.0 and a minimum of 1.5, records at 11.0, 11.5 and 12.0 give 1.0, 1.5 and 2.0, so the
// answer is 2.0.
template <typename Record>
float RhythmizationManager::TimeToNext(const std::vector<Record>& records, int from, float minimum) const {
  const float audioTime = AudioTime();
  for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < records.size(); ++i) {
    const float untilRecord = records[i].timestamp - audioTime;
    if (untilRecord > minimum) return untilRecord;
  }
  return kNoOnsetLeft;
}

float RhythmizationManager::GetAnimationTimeToNextDesiredBall(float desiredMinimalTimeAnimation) const {
  if (!songsData) return kNoOnsetLeft;
  return TimeToNext(songsData->onsets, onsetsId, desiredMinimalTimeAnimation);
}

float RhythmizationManager::GetAnimationTimeBasedOnZepContent(float desiredMinimalTimeAnimation) const {
  return GetAnimationTimeToNextDesiredBall(desiredMinimalTimeAnimation);
}

float RhythmizationManager::GetAnimationTimeBasedOnBeat(float desiredMinimalTimeAnimation) const {
  if (!songsData) return kNoOnsetLeft;
  return TimeToNext(songsData->beats, beatsId, desiredMinimalTimeAnimation);
}

// Gives a point in the song, not a time left to wait. With a serve delay of 3, onsets at 1, 3 and
// 4.5 give 4.5, as an onset exactly on the delay does not count.
float RhythmizationManager::GetAnimationTimeForTheFirstBallInGame() const {
  if (!songsData) return 0.0f;
  const float serveDelay = ServeDelay();
  const auto& onsets = songsData->onsets;
  for (std::size_t i = static_cast<std::size_t>(onsetsId); i < onsets.size(); ++i)
    if (onsets[i].timestamp > serveDelay) return onsets[i].timestamp;
  return 0.0f;
}

float RhythmizationManager::GetAnimationTime() const {
  const float audioTime = AudioTime();
  if (audioTime > GameStateManager::musicDelay) return currentTime - audioTime;
  return GameStateManager::musicDelay;
}

// Compares against currentTime as it was last stored, so a caller outside the fixed step needs
// SetupCurrentTime first to get a fresh answer.
bool RhythmizationManager::CheckThreshold(Thresholds threshold) const {
  if (!songsData) return false;
  switch (threshold) {
    case Thresholds::onset: return Reached(songsData->onsets, onsetsId, currentTime);
    case Thresholds::chroma: return Reached(songsData->chromas, chromasId, currentTime);
    case Thresholds::beat: return Reached(songsData->beats, beatsId, currentTime);
    case Thresholds::segment: return Reached(songsData->segments, segmentsId, currentTime);
    case Thresholds::volume: return Reached(songsData->volumes, volumeId, currentTime);
    default: return false;
  }
}

// Chroma and beat move by one record per call, so a caller that has fallen several records behind
// needs several calls to catch up.
void RhythmizationManager::OnThresholdCheck(Thresholds threshold) {
  if (!CheckThreshold(threshold)) return;
  switch (threshold) {
    case Thresholds::onset: OnOnsetAction(); break;
    case Thresholds::chroma: ++chromasId; break;
    case Thresholds::beat: ++beatsId; break;
    case Thresholds::zepBinTimestamp: OnZepBinTimestamp(); break;
    default: break;
  }
}

// The audio seek comes first, so that a first ball launched from here measures its flight from the
// corrected audio position.
void RhythmizationManager::OnOnsetAction() {
  if (onsetsId == 0) AlignAudioToClock();
  engine::Log::Info("ONSET ACTION");
  // onsetsId still names the onset being consumed, so the first flight's search starts with it.
  if (CanSpawn() && firstTimeSpawn && IsTimeAfterServe()) {
    // Cleared before the launch, so the spawner already sees IsSpawningForFirstTime as false while
    // it handles this ball.
    firstTimeSpawn = false;
    SpawnObject();
  }
  // Whole seconds, cut off and not rounded: 12.9 is stored as 12.
  GlobalInfos::playTime = static_cast<int>(currentTime);
  GlobalInfos::note_midi = onsetsId;
  if (songsData && static_cast<std::size_t>(onsetsId) < songsData->onsets.size())
    GlobalInfos::playtime_midi = static_cast<int>(songsData->onsets[static_cast<std::size_t>(onsetsId)].timestamp);
  // Must stay last: CanSpawn, the flight search and the values stored above all read the onset at
  // the old position.
  ++onsetsId;
}

// Counts with its own zepBinTimestamp and leaves onsetsId where it is, yet CanSpawn still judges
// the strength of the onset at onsetsId.
void RhythmizationManager::OnZepBinTimestamp() {
  if (zepBinTimestamp == 0) AlignAudioToClock();
  if (CanSpawn() && firstTimeSpawn && IsTimeAfterServe()) {
    firstTimeSpawn = false;
    SpawnObject();
  }
  GlobalInfos::playTime = static_cast<int>(currentTime);
  GlobalInfos::note_midi = zepBinTimestamp;
  ++zepBinTimestamp;
}

// averageStrength starts at 0, so until UpdateDifferenceInStrength has produced an average any
// strength of 0 or more passes. With an average of 2.0 and the default threshold of 0.7, an onset
// needs a strength of at least 1.4.
bool RhythmizationManager::CanSpawn() const {
  // The strength test reads the onset at the walk's position; past the track there is none.
  if (!songsData || static_cast<std::size_t>(onsetsId) >= songsData->onsets.size()) return false;
  const float strength = songsData->onsets[static_cast<std::size_t>(onsetsId)].strength;
  return strength >= averageStrength * strengthThreshold && currentTime - lastSavedSpawnTime > 0.1f;
}

bool RhythmizationManager::IsTimeAfterServe() const { return currentTime > ServeDelay(); }

// Launching requires a chroma record at the walk's chroma position, and without one the song is
// named in a warning.
void RhythmizationManager::SpawnObject() {
  if (!songsData || static_cast<std::size_t>(chromasId) >= songsData->chromas.size()) {
    engine::Log::Warning("RHYTHM: song '" + (songsData ? songsData->title : std::string()) +
                         "' has no chroma record at " + std::to_string(chromasId) + ", no ball launched");
    return;
  }
  paintingDropsSpawner->ManageObjectsOnBeat(0.0f);
}

void RhythmizationManager::ResetIds() {
  onsetsId = 0;
  chromasId = 0;
  beatsId = 0;
  segmentsId = 0;
  volumeId = 0;
}

void RhythmizationManager::SetupCurrentTime() { currentTime = SongClockNow(); }

// Overlapping calls share one window. Starting empty, 2.0 added at 0 s and 4.0 at 1 s average to
// 3.0 at 2.5 s, where 2.0 is dropped; at 3.5 s the average is 4.0 and the window is empty again.
engine::Routine RhythmizationManager::UpdateDifferenceInStrength(float strength) {
  savedStrengths.push_back(strength);
  co_await engine::WaitSeconds(2.5);
  // The vector is public and may have been emptied during the wait; going on would divide by zero
  // and erase from an empty vector.
  if (savedStrengths.empty()) co_return;
  averageStrength =
      std::accumulate(savedStrengths.begin(), savedStrengths.end(), 0.0f) / static_cast<float>(savedStrengths.size());
  savedStrengths.erase(savedStrengths.begin());
}

}  // namespace Halvex
