// The session the game runs in, for the window and for headless runs alike: the engine with
// its systems, the loaded assets (tuning values, game configuration with its song list,
// animation controllers), the preference store, and the process-wide state that outlives every
// reload of the match scene (the event hub, the current song, the game state's static flags).
// A front-end loads it, starts it, and then runs its frames with the input it has; what
// watches the match (a recorder, an autoplayer) re-attaches when onSceneLoaded says the scene
// was rebuilt.
//
// Start makes the chosen song the current song, so the menu starts it once the scene is up, and
// the result screen stores its stars; StartAtLaunch shows the splash and then the song list, as
// a fresh launch of the game does.
//
// The launch's services (the ad service on our ad-mediation layer, configured from
// assets/ads.json, and the analytics service) are made by Load and kept across every reload: the
// scene's injected fields all receive these same objects. A shown ad is drawn as a full-screen
// card over whatever scene is loaded.
//
// One session at a time per process. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/events/Event.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/ads/AdPresenter.h"
#include "music/GameConfig.h"
#include "music/SongData.h"
#include "rally/GameData.h"
#include "scene/builders/MatchSceneAssets.h"

class AdOverlay;
class LaunchServices;
class Ads;
class MusicManager;
namespace engine {
class AdMediation;
class AudioPlayer;
}  // namespace engine

struct SessionOptions {
  // Holds settings.json, config.json, songs/ and controllers/.
  std::filesystem::path assetsDir;
  // Replaces assetsDir/settings.json when set.
  std::filesystem::path settingsFile;
  // The preference store's folder (user songs are read from its songs/); empty: the player's
  // data directory.
  std::filesystem::path dataDir;
  std::uint64_t seed = 1;
  // Opens the audio output; null: the virtual device that keeps in step with the manual clock.
  engine::AudioSystem::DeviceFactory audioDevice;
  // The player's audio offset for this run instead of the stored one (milliseconds).
  std::optional<int> audioOffsetMs;
  // How a shown ad is answered: none, the player answers on the ad's card (the window); else
  // this answer for every ad (a headless run's "--ads").
  std::optional<engine::AdAnswer> adAnswer;
};

class GameSession {
 public:
  static inline const std::string kPreferencesFile = "preferences.db";

  explicit GameSession(SessionOptions options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Loads the assets, the song list and the preference store and sets up the process-wide
  // state of a fresh launch. False with one line in `error` when something cannot be loaded.
  bool Load(std::string* error);
  // Builds the match scene with `song` as the current song; Load must have succeeded. The song
  // is decoded first, so that a file damaged past its header is a clear error (one line in
  // `error`, false) before play.
  bool Start(Halvex::SongDataRef song, std::string* error);
  // Builds the latency calibration screen instead of the match; Load must have succeeded.
  void StartCalibration();
  // Shows the launch splash, which goes on to the match scene with no current song: the song
  // list. Load must have succeeded.
  void StartAtLaunch();
  // One frame of the engine with this input; raises onSceneLoaded when the frame reloaded the
  // scene.
  void Frame(const engine::InputFrame& input, double delta);

  engine::Engine& engine() { return engine_; }
  const engine::Engine& engine() const { return engine_; }
  engine::Scene& scene() { return *engine_.scene(); }
  const engine::Scene& scene() const { return *engine_.scene(); }
  const GameConfig& gameConfig() const { return gameConfig_; }
  // The song list grows when the player imports a song while the game runs.
  GameConfig& gameConfig() { return gameConfig_; }
  // The app as the platform sees it: the window reports focus and minimising to it (the ad
  // service hears of the pause through it), the splash sets its screen settings, and the game's
  // quit question asks it to end the app.
  engine::Application& application() { return application_; }
  const engine::Application& application() const { return application_; }
  engine::PreferenceStore& store() { return *store_; }
  const engine::PreferenceStore& store() const { return *store_; }
  const SessionOptions& options() const { return options_; }
  // The folder the preference store and the player's songs live in.
  const std::filesystem::path& dataDir() const { return dataDir_; }
  // The song the scene plays (or was built for); null before Start.
  const Halvex::SongDataRef& song() const { return song_; }
  // The player of the song's audio in the current scene; null before Start.
  const engine::AudioPlayer* songPlayer() const;
  // The last song chosen in the song list that could not be played, and why (one line), for
  // the player to be told; null and empty when none was.
  const Halvex::SongDataRef& refusedSong() const { return refusedSong_; }
  const std::string& refusal() const { return refusal_; }
  // The length of the song's audio, in seconds (0 before Start).
  double songSeconds() const { return songSeconds_; }
  // The song progress of the current scene, 0 to 1 (0 before Start).
  float progress() const;
  // Frames run since Start.
  long frames() const { return frames_; }
  // The launch's ad service and its mediation layer; null when assets/ads.json could not be read.
  Ads* ads() const;
  engine::AdMediation* adMediation() const;
  // The ad card, over whatever scene shows; null without an ad service.
  const AdOverlay* adOverlay() const { return adOverlay_.get(); }

  // Raised after a frame that rebuilt the scene, once the new scene stands.
  engine::Event<> onSceneLoaded;

 private:
  void StartServices();
  void FindSceneParts();
  // The song list (or a replay) made another song current: the session follows it.
  void TakeCurrentSong();
  void PrepareSound(const std::shared_ptr<const engine::AudioClip>& clip);

  SessionOptions options_;
  engine::Engine engine_;
  engine::Application application_;
  engine::Haptics haptics_;
  // After the engine, whose mediation layer they use, so they go first.
  std::unique_ptr<LaunchServices> services_;
  std::unique_ptr<AdOverlay> adOverlay_;
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::PreferenceStore> store_;
  Halvex::GameData gameData_;
  GameConfig gameConfig_;
  MatchSceneAssets assets_;
  Halvex::SongDataRef song_;
  Halvex::SongDataRef refusedSong_;
  std::string refusal_;
  MusicManager* music_ = nullptr;
  bool loaded_ = false;
  double songSeconds_ = 0.0;
  long frames_ = 0;
  int sceneLoads_ = 0;
};
