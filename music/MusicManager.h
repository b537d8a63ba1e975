// Plays the current song's music. It takes a chosen song, announces it, and 0.1 s later rewinds
// and starts the audio, hands the song to the rhythm walk (which sets the song clock's zero) and
// tells the game state manager that the match has started. It pauses and resumes the music for
// the rest of the match, and looks songs up in its list by title or position. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "music/SongData.h"

namespace engine {
class AudioPlayer;
}

namespace Halvex {
class GameStateManager;
class RhythmizationManager;
class SpawnManager;
}  // namespace Halvex

class MusicManager : public engine::Component {
 public:
  // Made at creation from the engine's audio system.
  std::shared_ptr<engine::AudioPlayer> delayedAudioSource;
  // The current song; the scene may preset one.
  Halvex::SongDataRef songData;
  // The songs the lookups search; set by the scene.
  std::vector<Halvex::SongDataRef> allSongsDataArray;
  Halvex::RhythmizationManager* rhythmizationManager = nullptr;
  Halvex::SpawnManager* spawnManager = nullptr;
  Halvex::GameStateManager* gameStateManager = nullptr;
  std::string path;
  // The audio position remembered by the last pause.
  float musicPausedTime = 0.0f;
  // The audio has been started once in this scene; pauses and resumes act only after that.
  bool musicStart = false;

  void OnCreate() override;
  void Inject(engine::Injector& in) override;
  void OnEnable() override;
  void OnDisable() override;

  // Takes a song and starts it. A missing song (a lookup that found none) is refused: nothing
  // changes.
  void UpdateSongDatas(Halvex::SongDataRef newSongData);
  // The last song whose title matches exactly, else the first song; none for an empty list.
  Halvex::SongDataRef GetSongDataBySongTitle(const std::string& songTitle) const;
  // The song at position `songId`; none outside the list.
  Halvex::SongDataRef GetSongDataBySongId(int songId) const;
  // Announces the current song and starts the delayed start; a second call before the first
  // delayed start is over runs both to their end.
  void StartMusic();
  void PauseMusic();
  // Resumes at the position remembered by the last pause.
  void UnpauseMusic();
  int GetSongsLength() const { return static_cast<int>(allSongsDataArray.size()); }

 private:
  engine::Routine DelayedStart();
};
