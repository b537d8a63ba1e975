/*
 * A song from onSongDataChanged passes through UpdateSongDatas and StartMusic to the DelayedStart
 * routine, which prepares the player and hands the match over to the rhythm walk and the game
 * state manager. That routine sets musicStart, which PauseMusic and UnpauseMusic check before
 * touching the player. Between these steps the song travels in songData, not as an argument.
 */
#include "music/MusicManager.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/di/Injector.h"
#include "engine/base/Log.h"
#include "match/EventsProvider.h"
#include "match/GameStateManager.h"
#include "music/RhythmizationManager.h"
#include "music/SongLoader.h"
#include "rally/SpawnManager.h"

void MusicManager::OnCreate() {
  auto* audio = engine().GetSystem<engine::AudioSystem>();
  RB_ASSERT(audio != nullptr, "MusicManager on '" + gameObject().name() + "' needs the engine's AudioSystem");
  delayedAudioSource = audio->CreatePlayer("music");
  audio->FollowSong(delayedAudioSource);  // game time keeps to the music as it is heard
}

void MusicManager::Inject(engine::Injector& in) {
  in.Required(rhythmizationManager, "rhythmizationManager");
  in.Required(spawnManager, "spawnManager");
  in.Required(gameStateManager, "gameStateManager");
}

void MusicManager::OnEnable() { EventsProvider::onSongDataChanged.Subscribe(this, &MusicManager::UpdateSongDatas); }

void MusicManager::OnDisable() { EventsProvider::onSongDataChanged.Unsubscribe(this, &MusicManager::UpdateSongDatas); }

void MusicManager::UpdateSongDatas(Halvex::SongDataRef newSongData) {
  if (!newSongData) return;
  engine::Log::Info(newSongData->title);
  songData = std::move(newSongData);
  delayedAudioSource->SetClip(SongLoader::Audio(*songData));
  StartMusic();
}

Halvex::SongDataRef MusicManager::GetSongDataBySongTitle(const std::string& songTitle) const {
  if (allSongsDataArray.empty()) {
    engine::Log::Warning("MUSIC: no songs to look up '" + songTitle + "' in on '" + gameObject().name() + "'");
    return nullptr;
  }
  Halvex::SongDataRef found = allSongsDataArray.front();
  // The loop runs to the end, so a later duplicate wins: among titles A, B, A, asking for A gives
  // the third song and asking for C the first.
  for (const auto& song : allSongsDataArray)
    if (song && song->title == songTitle) found = song;
  return found;
}

Halvex::SongDataRef MusicManager::GetSongDataBySongId(int songId) const {
  // The negative check must precede the cast below, which would turn -1 into a huge index.
  if (songId < 0 || songId >= GetSongsLength()) {
    engine::Log::Warning("MUSIC: no song at position " + std::to_string(songId) + " of " +
                         std::to_string(GetSongsLength()) + " on '" + gameObject().name() + "'");
    return nullptr;
  }
  return allSongsDataArray[static_cast<std::size_t>(songId)];
}

void MusicManager::StartMusic() {
  if (!songData) {
    engine::Log::Warning("MUSIC: no current song to start on '" + gameObject().name() + "'");
    return;
  }
  EventsProvider::onSongStarted.Raise(songData);
  StartRoutine(DelayedStart());
}

engine::Routine MusicManager::DelayedStart() {
  // songData is read after this wait, so a song chosen meanwhile is the one that plays, even in a
  // routine started for the previous song.
  co_await engine::WaitSeconds(0.1);
  // StartMusic can also run on a preset song that never went through UpdateSongDatas, so the clip
  // is set here too.
  delayedAudioSource->SetClip(SongLoader::Audio(*songData));
  delayedAudioSource->Stop();
  delayedAudioSource->SetPosition(0.0);
  rhythmizationManager->SetupSongTrack(songData);
  // Must come before GameStart: the pause that follows from it goes through PauseMusic, which does
  // nothing while this is false.
  musicStart = true;
  delayedAudioSource->Play();
  // The start shows the tutorial overlay, which pauses the music again at once.
  gameStateManager->GameStart();
  co_await engine::WaitSeconds(Halvex::GameStateManager::musicDelay);
}

void MusicManager::PauseMusic() {
  if (!musicStart) return;
  musicPausedTime = static_cast<float>(delayedAudioSource->Position());
  delayedAudioSource->Pause();
}

void MusicManager::UnpauseMusic() {
  if (!musicStart) return;
  delayedAudioSource->Play();
  // Expects a pause before it: without one, playback jumps to the last remembered position, or to
  // 0 if there was none.
  delayedAudioSource->SetPosition(musicPausedTime);
}
