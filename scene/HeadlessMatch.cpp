/*
 * Drives one match on its own engine from loading to a stop reason. Load settles the replay's
 * choices first, then the assets and the song, resets the process-wide state, builds the scene and
 * attaches the recorder and, if asked for, the autoplayer. Each Step runs one engine frame with
 * the next input and then asks the recorder whether the match was completed or has failed. The
 * song's end and a limit on simulated time stop a run that the game does not end. After a
 * successful Load, report() can be called at any moment.
 */
#include "scene/HeadlessMatch.h"

#include <chrono>
#include <system_error>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenSystem.h"
#include "match/ContinueButton.h"
#include "match/EventsProvider.h"
#include "match/GameStateManager.h"
#include "music/MusicManager.h"
#include "music/RhythmizationManager.h"
#include "music/SongLoader.h"
#include "progress/CustomUserData.h"
#include "progress/StarRule.h"
#include "scene/MatchSceneBuilder.h"
#include "services/AnalyticsIds.h"
#include "services/GlobalInfos.h"

namespace fs = std::filesystem;

namespace {

// The last guard for a run that nothing ends: the song twice over and a minute more.
double RunLimitSeconds(double songSeconds) { return 2.0 * songSeconds + 60.0; }

// False for a missing file and for a description without states. `error` may be null; the result
// is the same without the message.
bool LoadController(const fs::path& file, engine::AnimatorControllerData& out, std::string* error) {
  std::error_code ec;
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

HeadlessMatch::HeadlessMatch(HeadlessOptions options) : options_(std::move(options)) {
  engine_.AddSystem<engine::AudioSystem>(engine::AudioConfiguration{}, options_.audioDevice);
  engine_.AddSystem<engine::TweenSystem>();
  engine_.AddSystem<engine::PhysicsSystem>(engine_);
}

HeadlessMatch::~HeadlessMatch() {
  // The autoplayer and recorder were attached to the scene, so they let go before it is taken
  // down.
  autoplayer_.reset();
  recorder_.Detach();
  // The scene goes first: its components leave the event hub as they are disabled.
  engine_.RegisterScene("empty", [](engine::Scene&) {});
  engine_.LoadSceneNow("empty");
  // The engine holds the address of recording_, which is declared after it and so is destroyed
  // first.
  engine_.SetRecording(nullptr);
  // Clears the static front while store_ is still alive, so it never points at a closed store.
  CustomUserData::SetStore(nullptr);
}

bool HeadlessMatch::LoadAssets(std::string* error) {
  const fs::path settingsFile =
      options_.settingsFile.empty() ? options_.assetsDir / "settings.json" : options_.settingsFile;
  auto data = Halvex::GameData::Load(settingsFile, error);
  if (!data) return false;
  // The assets keep this member's address, so the values must live as long as the run and not just
  // in the local result.
  gameData_ = *data;

  const fs::path dataDir = engine::DataDirectory::Resolve(options_.dataDir.string());
  auto config = GameConfig::Load(options_.assetsDir / "config.json", dataDir, error);
  if (!config) return false;
  gameConfig_ = std::move(*config);
  store_ = engine::PreferenceStore::Open(dataDir / kPreferencesFile);

  const fs::path controllers = options_.assetsDir / "controllers";
  assets_.gameData = &gameData_;
  assets_.gameConfig = &gameConfig_;
  assets_.haptics = &haptics_;
  assets_.adsProvider = &ads_;
  assets_.analytics = {&analytics_};
  // Stops at the first controller that fails, leaving that file's message in `error`.
  return LoadController(controllers / "player.json", assets_.playerController, error) &&
         LoadController(controllers / "opponent.json", assets_.opponentController, error) &&
         LoadController(controllers / "ball.json", assets_.ballController, error);
}

bool HeadlessMatch::LoadSong(std::string* error) {
  if (!FindSong(error)) return false;
  // Decoded now, so that a file damaged past its header is a clear error before play.
  const auto audio = SongLoader::Audio(*song_);
  if (audio->empty()) {
    if (error) *error = "the audio of '" + song_->title + "' (" + song_->audioPath.string() + ") does not decode";
    return false;
  }
  // A 180 s song gives a limit of 2 x 180 + 60 = 420 simulated seconds.
  runLimitSeconds_ = RunLimitSeconds(audio->length());
  return true;
}

// Tries three readings of the option in turn: empty takes the first unlocked song, a path holding
// a song file is loaded as a user song, and anything else is matched as an exact title. A folder
// therefore wins over a title of the same text. Titles are matched without regard to whether the
// song is unlocked.
bool HeadlessMatch::FindSong(std::string* error) {
  if (options_.song.empty()) {
    for (const auto& candidate : gameConfig_.songsList)
      if (candidate && candidate->isUnlocked) {
        song_ = candidate;
        return true;
      }
    if (error) *error = "no unlocked song in the game configuration; give one with --song";
    return false;
  }
  std::error_code ec;
  const fs::path asFolder(options_.song);
  if (fs::is_regular_file(asFolder / SongLoader::songFile, ec)) {
    auto loaded = SongLoader::Load(asFolder, SongTypeId::UserSong);
    // The folder does hold a song file, so a failed load is reported as such and not retried as a
    // title.
    if (!loaded) {
      if (error) *error = loaded.error;
      return false;
    }
    song_ = loaded.song;
    return true;
  }
  // Like the music manager's lookup, the last song of that title wins.
  for (const auto& candidate : gameConfig_.songsList)
    if (candidate && candidate->title == options_.song) song_ = candidate;
  if (!song_ && error) {
    *error = "no song titled '" + options_.song + "' in " + (options_.assetsDir / "config.json").string() +
             ", and no song folder (with " + SongLoader::songFile + ") at that path";
  }
  return song_ != nullptr;
}

bool HeadlessMatch::Load(std::string* error) {
  // Comes before everything else, because the recording can change the seed, song and continue
  // choice that the steps below read from options_.
  if (!options_.replayFile.empty()) {
    replay_.emplace();
    if (!engine::InputRecording::Load(options_.replayFile, *replay_, error)) return false;
    // The recording was played with its own seed; the same seed replays it.
    options_.seed = replay_->seed;
    if (options_.song.empty() && replay_->meta.count("song")) options_.song = replay_->meta.at("song");
    // A continue is the game's answer, not input: the recording says whether the run had it.
    if (replay_->meta.count("continue")) options_.continueOnFailure = replay_->meta.at("continue") == "yes";
  }
  // The assets go first: FindSong searches the song list that LoadAssets fills.
  if (!LoadAssets(error) || !LoadSong(error)) return false;

  // A fresh launch's process-wide state.
  GlobalInfos::ResetForNewLaunch();
  Halvex::GameStateManager::die = false;
  Halvex::GameStateManager::finish = false;
  CustomUserData::SetStore(store_.get());
  // Seeded before the scene is built, so that random draws made while building it repeat as well.
  engine_.random().Seed(options_.seed);

  recording_ = engine::InputRecording{};
  recording_.seed = options_.seed;
  // The option as given, not the title found. An empty one is stored empty, and its replay again
  // takes the first unlocked song of the configuration.
  recording_.meta["song"] = options_.song;
  recording_.meta["continue"] = options_.continueOnFailure ? "yes" : "no";
  if (!options_.recordFile.empty()) engine_.SetRecording(&recording_);

  // The song is the current song, as if chosen in the song list: the menu starts it once the
  // scene is up, and the result screen stores its stars.
  GlobalInfos::currentSongData = song_;
  MatchSceneBuilder::Register(engine_, assets_);
  engine_.LoadSceneNow(MatchSceneBuilder::kSceneName);
  music_ = scene().FindOne<MusicManager>();
  recorder_.Attach(scene());
  // A replay wins over autoplay: its recorded frames already hold the input.
  if (!replay_ && options_.autoplay) {
    autoplayer_ = std::make_unique<Autoplayer>(options_.missRate, options_.seed);
    autoplayer_->Attach(scene());
  }
  // Song and seed are fixed from here on; Stop adds the end reason and report() fills in the rest.
  report_ = RunReport{};
  report_.song = song_->title;
  report_.seed = options_.seed;
  loaded_ = true;
  return true;
}

// Picks the input for one frame and sets `delta` to match it. A recorded frame brings its own
// delta, which must be used with its input for the run to repeat.
engine::InputFrame HeadlessMatch::NextInput(double& delta) {
  delta = options_.frameSeconds;
  const engine::InputFrame& last = engine_.input().frame();
  if (replay_) {
    if (replayNext_ < replay_->size()) {
      const auto& frame = replay_->frames()[replayNext_++];
      delta = frame.delta;
      return frame.input;
    }
    // Past the recording's end the run goes on with the held input and the last recorded delta.
    // After 300 recorded frames, the 301st call repeats the delta of frame 300. An empty recording
    // keeps the option's frame time.
    if (!replay_->frames().empty()) delta = replay_->frames().back().delta;
    return last.WithoutEdges();
  }
  // Edges are dropped so that a press from the last frame is not taken for a new one in each frame
  // that follows.
  return autoplayer_ ? autoplayer_->NextInput(last, delta) : last.WithoutEdges();
}


void HeadlessMatch::Stop(RunReport::EndReason reason) {
  stopped_ = true;
  report_.endReason = reason;
}

void HeadlessMatch::Play() {
  while (Step()) {
  }
}

bool HeadlessMatch::Step() {
  double delta = 0.0;
  const engine::InputFrame input = NextInput(delta);
  return Step(input, delta);
}

// Both Step forms end here. The order is fixed: run the frame, let the game's own ending decide,
// and check the song's end and the limit only if it did not.
bool HeadlessMatch::Step(const engine::InputFrame& input, double delta) {
  RB_ASSERT(loaded_, "HeadlessMatch played before a successful Load");
  if (stopped_) return false;
  const auto wallStart = std::chrono::steady_clock::now();
  engine_.Frame(delta, input);
  ++frames_;
  simulated_ += delta;

  // Completion is checked first, so a frame that shows both a completion and a failure ends as
  // completed.
  if (recorder_.completed()) {
    Stop(RunReport::EndReason::completed);
  } else if (recorder_.failurePending()) {
    recorder_.TakeFailure();
    // Only one failure per run is answered; with continued_ set, another pending failure stops the
    // run.
    if (options_.continueOnFailure && !continued_) {
      // The continue button's answer, at once: the game is still held by the failure.
      continued_ = true;
      scene().FindOne<ContinueButton>()->ContinueGame();
    } else {
      Stop(RunReport::EndReason::failed);
    }
  }
  // Skipped once stopped, so that the reason just set is not replaced by none.
  if (!stopped_) {
    const auto& player = music_->delayedAudioSource;
    // Without a clip the length is 0, and the check below then never takes the song as ended.
    const double length = player->Clip() ? player->Clip()->length() : 0.0;
    // The 1 ms tolerance absorbs rounding in the position: a 180 s song counts as ended from
    // 179.999 s. Only the first such moment is kept, so the wait is not restarted by later frames.
    if (!audioEndedAt_ && length > 0.0 && player->Position() >= length - 1e-3) audioEndedAt_ = simulated_;
    // Measured in simulated time: audio that ended at 185 s stops the run in the first frame at
    // 195 s or later.
    if ((audioEndedAt_ && simulated_ - *audioEndedAt_ >= kAfterSongSeconds) || simulated_ >= runLimitSeconds_)
      Stop(RunReport::EndReason::none);
  }
  // Adds up the time spent inside steps, so pauses between calls, such as a caller drawing a
  // picture, are not counted.
  wall_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return !stopped_;
}

const engine::AudioPlayer* HeadlessMatch::songPlayer() const { return music_ ? music_->delayedAudioSource.get() : nullptr; }

// Refreshes the report from the current scene, store and recorder, so it needs a loaded match. The
// returned reference is to the same object each time, and a later call changes what it shows.
const RunReport& HeadlessMatch::report() {
  const auto* rhythm = scene().FindOne<Halvex::RhythmizationManager>();
  report_.progress = rhythm->GetProgress();
  report_.stars = StarRule::StarsForProgress(report_.progress);
  // The other branch clears the field, so a record read by an earlier call does not linger.
  if (store_->HasKey(song_->title))
    report_.storedRecord = store_->GetString(song_->title);
  else
    report_.storedRecord.reset();
  report_.flights = recorder_.flights();
  report_.failures = recorder_.failures();
  report_.simulatedSeconds = simulated_;
  report_.frames = frames_;
  report_.wallSeconds = wall_;
  return report_;
}

bool HeadlessMatch::SaveRecording(std::string* error) const {
  // No file asked for counts as success, so callers can call this after any run.
  if (options_.recordFile.empty()) return true;
  return recording_.Save(options_.recordFile, error);
}
