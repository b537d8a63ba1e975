// One match played without a window, as fast as the CPU allows: the assets are loaded, the
// match scene is built on an engine with the virtual audio output and a manual clock with the
// song as the current song (the menu starts it), and frames run with input from the autoplayer
// or from an input recording until the run stops:
//  - the game ends it: the song is completed (a finish or a second failure; the result screen
//    stores the stars), or a first failure with nothing to answer it;
//  - the game never ends it: the song's audio has played to its end and 10 s more have passed,
//    or, as a last guard for a run held still forever, 2 x the song's length + 60 s of frames.
// With continueOnFailure, a first failure is answered at once by continuing, as the continue
// button does once the menus exist. The run's report gathers what RallyRecorder saw.
//
// The process-wide match state (the event hub, the analytics store, the game state's static
// flags, the preference store front) is set up for each run; one run at a time per process.
// Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputRecording.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PreferenceStore.h"
#include "music/GameConfig.h"
#include "music/SongData.h"
#include "rally/GameData.h"
#include "scene/Autoplayer.h"
#include "scene/MatchSceneAssets.h"
#include "scene/RallyRecorder.h"
#include "scene/RunReport.h"
#include "services/Ads.h"
#include "services/FirebaseAnalytics.h"

class MusicManager;
namespace engine {
class AudioPlayer;
}

struct HeadlessOptions {
  // Holds settings.json, config.json, songs/ and controllers/.
  std::filesystem::path assetsDir;
  // A song title from the configuration, or the folder of a song; empty: the configuration's
  // first unlocked song.
  std::string song;
  // Replaces assetsDir/settings.json when set.
  std::filesystem::path settingsFile;
  // The preference store's folder (user songs are read from its songs/); empty: the player's
  // data directory.
  std::filesystem::path dataDir;
  std::uint64_t seed = 1;
  bool autoplay = false;
  float missRate = 0.0f;
  // Plays this recording's frames (deltas and input) instead of the autoplayer, with the seed,
  // the song (unless one is given) and the continue choice it was recorded with.
  std::filesystem::path replayFile;
  // Writes the run's frames here when it stops.
  std::filesystem::path recordFile;
  bool continueOnFailure = false;
  double frameSeconds = 1.0 / 60.0;
  // Opens the audio output; null: the virtual device that keeps in step with the manual clock.
  engine::AudioSystem::DeviceFactory audioDevice;
};

class HeadlessMatch {
 public:
  static inline const std::string kPreferencesFile = "preferences.db";
  // What the run waits after the song's audio has ended, when the game never ends the run.
  static constexpr double kAfterSongSeconds = 10.0;

  explicit HeadlessMatch(HeadlessOptions options);
  ~HeadlessMatch();
  HeadlessMatch(const HeadlessMatch&) = delete;
  HeadlessMatch& operator=(const HeadlessMatch&) = delete;

  // Loads the assets, the song and the recording and builds the scene. False with one line in
  // `error` when something cannot be loaded.
  bool Load(std::string* error);
  // Runs frames until the run stops; Load must have succeeded.
  void Play();
  // One frame with the next input of the autoplayer or the recording (the held input when there
  // is neither), or with the given one; false once the run has stopped.
  bool Step();
  bool Step(const engine::InputFrame& input, double delta);
  // Writes the recording, when one was asked for.
  bool SaveRecording(std::string* error) const;

  // The report as the run stands now (complete once it has stopped).
  const RunReport& report();
  engine::Engine& engine() { return engine_; }
  // The match scene; valid from Load until the run is destroyed.
  engine::Scene& scene() { return *engine_.scene(); }
  const Halvex::SongDataRef& song() const { return song_; }
  const Autoplayer* autoplayer() const { return autoplayer_.get(); }
  // The player of the song's audio, found once at load; null before it.
  const engine::AudioPlayer* songPlayer() const;

 private:
  bool LoadAssets(std::string* error);
  bool LoadSong(std::string* error);
  bool FindSong(std::string* error);
  engine::InputFrame NextInput(double& delta);
  void Stop(RunReport::EndReason reason);

  HeadlessOptions options_;
  engine::Engine engine_;
  engine::Haptics haptics_;
  Ads ads_;
  FirebaseAnalytics analytics_;
  std::unique_ptr<engine::PreferenceStore> store_;
  Halvex::GameData gameData_;
  GameConfig gameConfig_;
  MatchSceneAssets assets_;
  Halvex::SongDataRef song_;
  std::optional<engine::InputRecording> replay_;
  std::size_t replayNext_ = 0;
  engine::InputRecording recording_;
  std::unique_ptr<Autoplayer> autoplayer_;
  MusicManager* music_ = nullptr;
  RallyRecorder recorder_;
  RunReport report_;
  bool loaded_ = false;
  bool stopped_ = false;
  bool continued_ = false;
  long frames_ = 0;
  double simulated_ = 0.0;
  double wall_ = 0.0;
  std::optional<double> audioEndedAt_;
  double runLimitSeconds_ = 0.0;  // set with the song
};
