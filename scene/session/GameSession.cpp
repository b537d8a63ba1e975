/*
 * Owns the engine and everything a run of the game needs, and carries it from loading to the last
 * frame. Load reads the data and registers the scenes; after it, Start, StartCalibration or
 * StartAtLaunch loads the first scene, and Frame then advances it. The current song is shared with
 * the scenes through GlobalInfos::currentSongData, while song_ is the one this session has
 * accepted. After each scene load FindSceneParts brings the two together, and a song that cannot
 * be played is turned away there.
 */
#include "scene/session/GameSession.h"

#include <system_error>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Assert.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/DataDirectory.h"
#include "engine/base/Log.h"
#include "engine/tween/TweenSystem.h"
#include "match/GameStateManager.h"
#include "music/MusicManager.h"
#include "music/RhythmizationManager.h"
#include "music/SongLoader.h"
#include "progress/CustomUserData.h"
#include "music/AudioOffsetSetting.h"
#include "scene/calibration/CalibrationSceneBuilder.h"
#include "engine/platform/ads/AdMediation.h"
#include "scene/session/AdOverlay.h"
#include "scene/builders/MatchSceneBuilder.h"
#include "scene/builders/SplashSceneBuilder.h"
#include "scene/session/PlayerKeys.h"
#include "services/GlobalInfos.h"
#include "services/LaunchServices.h"

namespace fs = std::filesystem;

namespace {

// A clip that loads but holds no sound counts as a failure too, so a bad file stops Load instead
// of leaving a silent effect in the match.
bool LoadSound(const fs::path& file, std::shared_ptr<const engine::AudioClip>& out, std::string* error) {
  out = engine::AudioClip::Load(file);
  if (!out || out->empty()) {
    if (error) *error = file.string() + ": sound effect not found or does not decode";
    return false;
  }
  return true;
}

bool LoadController(const fs::path& file, engine::AnimatorControllerData& out, std::string* error) {
  std::error_code ec;
  // The overload with an error code does not throw: a path that cannot be examined is reported
  // like a missing file.
  if (!fs::is_regular_file(file, ec)) {
    if (error) *error = file.string() + ": animation controller description not found";
    return false;
  }
  out = engine::AnimatorControllerData::LoadFile(file.string());
  if (out.states().empty()) {
    if (error) *error = file.string() + ": animation controller description has no states";
    return false;
  }
  return true;
}

}  // namespace

// The parameter has been moved from by the time the body runs, so the body reads options_.
GameSession::GameSession(SessionOptions options) : options_(std::move(options)) {
  engine_.AddSystem<engine::AudioSystem>(engine::AudioConfiguration{}, options_.audioDevice);
  engine_.AddSystem<engine::TweenSystem>();
  engine_.AddSystem<engine::PhysicsSystem>(engine_);
}

GameSession::~GameSession() {
  // The scene goes first: its components leave the event hub as they are disabled.
  engine_.RegisterScene("empty", [](engine::Scene&) {});
  engine_.LoadSceneNow("empty");
  engine_.SetRecording(nullptr);
  // The mediation lets go of the overlay before the overlay is destroyed, and the overlay goes
  // before the services because it holds a reference to their mediation.
  if (services_ && services_->mediation()) services_->mediation()->SetPresenter(nullptr);
  adOverlay_.reset();
  services_.reset();
  // The store is installed only in a Load that gets past its last failure. A session that never
  // loaded leaves the process-wide store alone.
  if (loaded_) CustomUserData::SetStore(nullptr);
}

Ads* GameSession::ads() const { return services_ ? services_->ads() : nullptr; }

engine::AdMediation* GameSession::adMediation() const { return services_ ? services_->mediation() : nullptr; }

void GameSession::StartServices() {
  if (services_) return;  // once per launch: a second Load keeps them
  services_ = std::make_unique<LaunchServices>(options_.assetsDir, engine_);
  if (engine::AdMediation* mediation = services_->mediation()) {
    // Without a mediation there is no overlay either. The policy is passed on as it is, and an
    // empty one leaves the answer to the player.
    adOverlay_ = std::make_unique<AdOverlay>(engine_, *mediation, options_.adAnswer);
    mediation->SetPresenter(adOverlay_.get());
  }
}

// Reads everything that can fail first and touches the process-wide game state only afterwards, so
// a failed Load leaves the statics and the user data store as they were. The services are the
// exception: they start midway, because the assets need their providers, and they stay for a later
// Load.
bool GameSession::Load(std::string* error) {
  // A settings file named in the options replaces the one among the assets.
  const fs::path settingsFile =
      options_.settingsFile.empty() ? options_.assetsDir / "settings.json" : options_.settingsFile;
  auto data = Halvex::GameData::Load(settingsFile, error);
  if (!data) return false;
  gameData_ = *data;

  dataDir_ = engine::DataDirectory::Resolve(options_.dataDir.string(), options_.assetsDir);
  auto config = GameConfig::Load(options_.assetsDir / "config.json", dataDir_, error);
  if (!config) return false;
  gameConfig_ = std::move(*config);

  const fs::path controllers = options_.assetsDir / "controllers";
  // The assets carry the addresses of this session's own members, not copies, so the session must
  // outlive the scenes that use them.
  assets_.gameData = &gameData_;
  assets_.gameConfig = &gameConfig_;
  assets_.haptics = &haptics_;
  assets_.application = &application_;
  StartServices();
  assets_.adsProvider = services_->ads();
  assets_.analytics = {services_->analytics()};
  // The chain stops at the first file that fails, so `error` names that one file.
  if (!LoadController(controllers / "player.json", assets_.playerController, error) ||
      !LoadController(controllers / "opponent.json", assets_.opponentController, error) ||
      !LoadController(controllers / "ball.json", assets_.ballController, error) ||
      !LoadController(controllers / "fan.json", assets_.fanController, error) ||
      !LoadController(controllers / "dancer.json", assets_.dancerController, error) ||
      !LoadSound(options_.assetsDir / "sounds" / "stroke.wav", assets_.strokeSound, error) ||
      !LoadSound(options_.assetsDir / "sounds" / "bounce.wav", assets_.bounceSound, error))
    return false;
  store_ = engine::PreferenceStore::Open(dataDir_ / kPreferencesFile);

  // A fresh launch's process-wide state.
  GlobalInfos::ResetForNewLaunch();
  // These flags are static and would otherwise carry the end of an earlier session's match into
  // this one.
  Halvex::GameStateManager::die = false;
  Halvex::GameStateManager::finish = false;
  CustomUserData::SetStore(store_.get());
  engine_.random().Seed(options_.seed);
  MatchSceneBuilder::Register(engine_, assets_);
  CalibrationSceneBuilder::Register(engine_, *store_);
  // An offset given in the options wins over the stored one, and is applied here without being
  // saved.
  AudioOffsetSetting::Apply(*engine_.GetSystem<engine::AudioSystem>(),
                            options_.audioOffsetMs.value_or(AudioOffsetSetting::Load(*store_)));
  SplashSceneBuilder::Register(engine_, MatchSceneBuilder::kSceneName, assets_.application);
  loaded_ = true;
  return true;
}

// Checks that the song can be played before anything changes: on failure the song, the frame count
// and the loaded scene stay as they were.
bool GameSession::Start(Halvex::SongDataRef song, std::string* error) {
  RB_ASSERT(loaded_ && song, "GameSession started before a successful Load, or with no song");
  song = gameConfig_.Complete(song);  // listed from the song index: read whole now
  const auto audio = SongLoader::Audio(*song);
  if (audio->empty()) {
    if (error) *error = "the audio of '" + song->title + "' (" + song->audioPath.string() + ") does not decode";
    return false;
  }
  if (const std::string problem = SongLoader::CheckPlayable(*song, audio->length(), gameData_.serveDelay);
      !problem.empty()) {
    if (error) *error = problem;
    return false;
  }
  songSeconds_ = audio->length();
  // Set to the same song as currentSongData below before the scene loads, so FindSceneParts does
  // not check and take over a song that was just accepted.
  song_ = std::move(song);
  frames_ = 0;
  // As if chosen in the song list: the menu starts the current song once the scene is up.
  GlobalInfos::currentSongData = song_;
  engine_.LoadSceneNow(MatchSceneBuilder::kSceneName);
  // Noting the count here keeps the next Frame from mistaking this load for a scene change and
  // raising onSceneLoaded for it.
  sceneLoads_ = engine_.sceneLoads();
  FindSceneParts();
  PrepareSound(audio);  // after the scene has set the output's rate, so it is converted once
  return true;
}

// Needs no song, and unlike StartAtLaunch it leaves the current song and its length untouched.
void GameSession::StartCalibration() {
  RB_ASSERT(loaded_, "GameSession calibration started before a successful Load");
  frames_ = 0;
  engine_.LoadSceneNow(CalibrationSceneBuilder::kSceneName);
  sceneLoads_ = engine_.sceneLoads();
  FindSceneParts();
}

void GameSession::StartAtLaunch() {
  RB_ASSERT(loaded_, "GameSession started before a successful Load");
  song_ = nullptr;
  songSeconds_ = 0.0;
  frames_ = 0;
  // Cleared together with song_, so the game comes up with no song chosen. One picked later
  // differs from song_ and is taken over when its scene loads.
  GlobalInfos::currentSongData = nullptr;
  engine_.LoadSceneNow(SplashSceneBuilder::kSceneName);
  sceneLoads_ = engine_.sceneLoads();
  FindSceneParts();
}

void GameSession::PrepareSound(const std::shared_ptr<const engine::AudioClip>& clip) {
  engine_.GetSystem<engine::AudioSystem>()->Prepare(clip);  // converted to the output rate now, not when first heard
}

void GameSession::FindSceneParts() {
  // The splash and the calibration have no match in them; the song the match scene plays is the
  // current song.
  music_ = scene().FindOne<MusicManager>();
  // Acts only on a song the session has not accepted yet. Playing the same song again skips the
  // check, and a scene without a current song leaves song_ as it is.
  if (GlobalInfos::currentSongData && GlobalInfos::currentSongData != song_) TakeCurrentSong();
  // The rally's effects, once the match scene has set the output's rate: converted to it once,
  // not first to whatever rate the output opened at.
  if (music_) {
    PrepareSound(assets_.strokeSound);
    PrepareSound(assets_.bounceSound);
  }
}

void GameSession::TakeCurrentSong() {
  const auto audio = SongLoader::Audio(*GlobalInfos::currentSongData);
  // A song whose audio ends before its onsets do (cut off after it was listed, or damaged past
  // its header) is refused as Start refuses it: back to the song list, no run, no result.
  if (std::string problem =
          SongLoader::CheckPlayable(*GlobalInfos::currentSongData, audio ? audio->length() : 0.0, gameData_.serveDelay);
      !problem.empty()) {
    engine::Log::Warning("SONGS: " + problem);
    // Kept with the reason, since currentSongData is cleared next and the refused song could no
    // longer be told from it.
    refusedSong_ = GlobalInfos::currentSongData;
    refusal_ = std::move(problem);
    // Must be cleared before the scene is loaded again: otherwise FindSceneParts would meet the
    // same song after that load and refuse it again.
    GlobalInfos::currentSongData = nullptr;
    song_ = nullptr;
    songSeconds_ = 0.0;
    engine_.LoadScene(MatchSceneBuilder::kSceneName);
    return;
  }
  song_ = GlobalInfos::currentSongData;
  songSeconds_ = audio->length();
  PrepareSound(audio);
}

// Runs one engine frame and then catches up with any scene load that happened during it. Start,
// StartCalibration or StartAtLaunch must have loaded a scene before the first call.
void GameSession::Frame(const engine::InputFrame& input, double delta) {
  RB_ASSERT(engine_.scene(), "GameSession run before Start");
  // The caller's input is const, and Translate changes the frame it is given, so it works on a
  // copy.
  engine::InputFrame frame = input;
  PlayerKeys::Translate(frame);
  engine_.Frame(delta, frame);
  ++frames_;
  if (engine_.sceneLoads() != sceneLoads_) {
    sceneLoads_ = engine_.sceneLoads();
    // Comes before the event, so listeners that ask for the song or its player get those of the
    // new scene.
    FindSceneParts();
    onSceneLoaded.Raise();
  }
}

// Null while the scene has no music manager, as on the splash, so callers must check it.
const engine::AudioPlayer* GameSession::songPlayer() const {
  return music_ ? music_->delayedAudioSource.get() : nullptr;
}

// Looks the manager up on each call, so no pointer has to be renewed after a scene load. Without a
// scene or a manager the progress is 0.
float GameSession::progress() const {
  const auto* rhythm = engine_.scene() ? engine_.scene()->FindOne<Halvex::RhythmizationManager>() : nullptr;
  return rhythm ? rhythm->GetProgress() : 0.0f;
}
