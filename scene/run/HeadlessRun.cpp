#include "scene/run/HeadlessRun.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/platform/StopRequest.h"
#include "engine/platform/ads/AnswerPolicyPresenter.h"
#include "match/GameStateManager.h"
#include "scene/session/SettingsSystem.h"
#include "scene/session/SongFinder.h"
#include "scene/run/MatchScreenshot.h"
#include "services/GlobalInfos.h"
#include "scene/ScreenNames.h"

namespace fs = std::filesystem;

namespace {

// The last guard for a run that nothing ends: the song twice over and a minute more.
double RunLimitSeconds(double songSeconds) { return 2.0 * songSeconds + 60.0; }

}  // namespace

namespace {

// With an audio file asked for, the virtual device writes what it plays to it.
std::shared_ptr<engine::AudioCapture> CaptureAudioOut(HeadlessRunOptions& options, std::string* error) {
  if (options.audioOut.empty() || options.audioDevice) return nullptr;
  auto file = engine::AudioCapture::Create(options.audioOut, error);
  if (file)
    options.audioDevice = [file](const engine::AudioConfiguration& c, std::string*) {
      return std::make_unique<engine::VirtualAudioDevice>(c.sampleRate, file);
    };
  return file;
}

// A headless run answers every ad; accepting is the default.
HeadlessRunOptions& WithAdAnswer(HeadlessRunOptions& options) {
  if (!options.adAnswer) options.adAnswer = engine::AdAnswer::Accept;
  return options;
}

bool InSongList(const GameConfig& config, const Halvex::SongDataRef& song) {
  for (const auto& listed : config.songsList)
    if (listed == song) return true;
  return false;
}

}  // namespace

HeadlessRun::HeadlessRun(HeadlessRunOptions options)
    : options_(std::move(options)),
      audioOut_(CaptureAudioOut(options_, &audioOutError_)),
      session_(WithAdAnswer(options_)) {
  for (const auto& press : options_.presses) presses_.Add(press);
}

HeadlessRun::~HeadlessRun() {
  session_.onSceneLoaded.Unsubscribe(this, &HeadlessRun::OnSceneLoaded);
  autoplayer_.reset();
  watcher_.Detach();
}

bool HeadlessRun::LoadSong(std::string* error) {
  if (options_.song.empty() && !options_.firstUnlockedSong) return true;  // the song list, then the end
  const auto found = options_.song.empty() ? SongFinder::FirstUnlocked(session_.gameConfig())
                                           : SongFinder::Find(session_.gameConfig(), options_.song);
  if (!found) {
    if (error) *error = found.error;
    return false;
  }
  song_ = found.song;
  // A song of the list is chosen there; a folder of its own starts at once.
  if (!options_.startDirectly && InSongList(session_.gameConfig(), song_)) listSong_ = song_;
  return true;
}

bool HeadlessRun::Load(std::string* error) {
  if (!audioOutError_.empty()) {
    if (error) *error = audioOutError_;
    return false;
  }
  if (!options_.replayFile.empty()) {
    replay_.emplace();
    if (!engine::InputRecording::Load(options_.replayFile, *replay_, error)) return false;
    // The recording was played with its own seed; the same seed replays it.
    options_.seed = replay_->seed;
    if (options_.song.empty() && replay_->meta.count("song")) options_.song = replay_->meta.at("song");
    // A continue is the game's answer, not input: the recording says whether the run had it.
    if (replay_->meta.count("continue")) options_.continueOnFailure = replay_->meta.at("continue") == "yes";
    if (replay_->meta.count("ads"))
      if (const auto answer = engine::AnswerPolicyPresenter::ParseAnswer(replay_->meta.at("ads")))
        options_.adAnswer = answer;
  }
  // The session was made with the options as given; the recording's seed replaces theirs.
  if (!session_.Load(error)) return false;
  session_.engine().random().Seed(options_.seed);
  if (!LoadSong(error)) return false;
  ApplyGivenVolumes();

  recording_ = engine::InputRecording{};
  recording_.seed = options_.seed;
  recording_.meta["song"] = options_.song;
  recording_.meta["continue"] = options_.continueOnFailure ? "yes" : "no";
  recording_.meta["ads"] = engine::AnswerPolicyPresenter::AnswerName(*options_.adAnswer);
  if (!options_.recordFile.empty()) session_.engine().SetRecording(&recording_);

  if (song_ && !listSong_) {
    if (!session_.Start(song_, error)) return false;
  } else {
    session_.StartAtLaunch();
  }
  runLimitSeconds_ = RunLimitSeconds(session_.songSeconds());
  session_.onSceneLoaded.Subscribe(this, &HeadlessRun::OnSceneLoaded);
  watcher_.Attach(session_);
  if (!replay_ && options_.player.autoplay) {
    autoplayer_ = std::make_unique<Autoplayer>(options_.player.missRate, options_.seed);
    autoplayer_->Attach(scene());
  }
  if (!replay_)
    presser_.emplace(session_, MenuPresser::Answers{listSong_, options_.continueOnFailure, options_.declineOnFailure});
  loaded_ = true;
  return true;
}

void HeadlessRun::ApplyGivenVolumes() {
  if (!options_.musicVolume && !options_.effectsVolume) return;
  PlayerSettings settings;
  if (options_.musicVolume) settings.musicVolume = *options_.musicVolume;
  if (options_.effectsVolume) {
    settings.effectsVolume = *options_.effectsVolume;
    settings.effectsMuted = settings.effectsVolume <= 0;
  }
  session_.engine().AddSystem<SettingsSystem>(session_.engine(), nullptr, nullptr).Change(settings);
}

void HeadlessRun::OnSceneLoaded() {
  if (autoplayer_) autoplayer_->Reattach(scene());
  // Another song (or the same again) starts from its beginning.
  audioEndedAt_.reset();
  runLimitSeconds_ = watcher_.simulatedSeconds() + RunLimitSeconds(session_.songSeconds());
}

engine::InputFrame HeadlessRun::NextInput(double& delta) {
  delta = options_.frameSeconds;
  const engine::InputFrame& last = engine().input().frame();
  if (replay_) {
    if (replayNext_ < replay_->size()) {
      const auto& frame = replay_->frames()[replayNext_++];
      delta = frame.delta;
      return frame.input;
    }
    if (!replay_->frames().empty()) delta = replay_->frames().back().delta;
    return last.WithoutEdges();
  }
  engine::InputFrame next;
  const auto press = presser_ ? presser_->NextInput(last, watcher_.screens()) : std::nullopt;
  if (presser_ && presser_->songChosen() && !chosenWall_) chosenWall_ = wall_;
  if (press)
    next = *press;
  else
    next = autoplayer_ ? autoplayer_->NextInput(last, delta) : last.WithoutEdges();
  presses_.Apply(next, SongSceneUp() ? SongPosition() : -1.0, watcher_.simulatedSeconds(), watcher_.screens());
  return next;
}

bool HeadlessRun::AnswerStillToCome() const {
  if ((presser_ && presser_->pressing()) || watcher_.screens().Showing(ScreenNames::kAd) || presses_.Pending())
    return true;
  if (replay_) return replayNext_ < replay_->size();
  return presser_ && presser_->OfferAnswerToCome(watcher_.screens());
}

bool HeadlessRun::WaitingUnanswered() const {
  const bool onAScreen =
      watcher_.screens().Showing(ScreenNames::kSongList) || watcher_.screens().Showing(ScreenNames::kContinue) ||
      watcher_.screens().Showing(ScreenNames::kResult) || watcher_.screens().Showing(ScreenNames::kPause);
  return onAScreen && !AnswerStillToCome();
}

bool HeadlessRun::SongSceneUp() const {
  return GlobalInfos::currentSongData && session_.songPlayer() && !watcher_.screens().Showing(ScreenNames::kSplash) &&
         !watcher_.screens().Showing(ScreenNames::kLoading) && !watcher_.screens().Showing(ScreenNames::kSongList);
}

void HeadlessRun::Stop(RunReport::EndReason reason) {
  stopped_ = true;
  watcher_.SetEndReason(reason);
}

void HeadlessRun::Play() {
  while (Step()) {
  }
  // The run's saves are in the file (or said to be stuck) before anyone looks at it.
  session_.store().Flush();
}

bool HeadlessRun::Step() {
  double delta = 0.0;
  const engine::InputFrame input = NextInput(delta);
  // A replay's clock must move on, or the run would never reach its end: a recording read from
  // a file has no shorter frames, one put together in code may.
  if (replay_ && !stopped_ && !(delta >= engine::InputRecording::kShortestFrame)) {
    engine::Log::Warning("REPLAY: a frame of " + std::to_string(delta) +
                         " s does not move the clock on; the replay stops");
    Stop(RunReport::EndReason::none);
    return false;
  }
  return Step(input, delta);
}

bool HeadlessRun::Step(const engine::InputFrame& input, double delta) {
  RB_ASSERT(loaded_, "HeadlessRun played before a successful Load");
  if (stopped_) return false;
  const auto wallStart = std::chrono::steady_clock::now();
  watcher_.Frame(input, delta);
  NoteSongStartInAudioOut();
  ApplyStopRules();
  wall_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const auto* player = songPlayer();
  if (chosenWall_ && !firstNoteWall_ && player && player->IsPlaying() && player->Position() > 0.0)
    firstNoteWall_ = wall_;
  return !stopped_;
}

void HeadlessRun::ApplyStopRules() {
  // Ctrl+C or SIGTERM: the run ends here and writes what it has, as any other stop.
  if (engine::StopRequest::Requested()) {
    Stop(RunReport::EndReason::none);
    return;
  }
  // A screen whose picture is to be taken keeps the run going until it is.
  const bool shotHolds = watcher_.ScreenshotWaiting();
  const double simulated = watcher_.simulatedSeconds();
  if (!shotHolds) {
    // The result screen also comes from a declined offer, which the hub does not announce.
    if (watcher_.recorder().completed() || watcher_.screens().Showing(ScreenNames::kResult)) {
      Stop(RunReport::EndReason::completed);
      return;
    }
    if (session_.application().quitRequested()) {
      Stop(RunReport::EndReason::none);
      return;
    }
    if (song_ == nullptr && !replay_ && watcher_.catalogTaken() && !presses_.Pending()) {
      Stop(RunReport::EndReason::none);
      return;
    }
    if (!WaitingUnanswered()) {
      waitingSince_.reset();
    } else if (!waitingSince_) {
      waitingSince_ = simulated;
    } else if (simulated - *waitingSince_ >= kUnansweredSeconds) {
      Stop(watcher_.screens().Showing(ScreenNames::kContinue) ? RunReport::EndReason::failed
                                                              : RunReport::EndReason::none);
      return;
    }
  }
  const auto* player = songPlayer();
  const double length = player && player->Clip() ? player->Clip()->length() : 0.0;
  if (!audioEndedAt_ && player && length > 0.0 && player->Position() >= length - 1e-3) audioEndedAt_ = simulated;
  const bool audioLongEnded = audioEndedAt_ && simulated - *audioEndedAt_ >= kAfterSongSeconds;
  if ((audioLongEnded && !shotHolds) || simulated >= runLimitSeconds_) Stop(RunReport::EndReason::none);
}

void HeadlessRun::NoteSongStartInAudioOut() {
  const auto* player = songPlayer();
  if (!audioOut_ || !player || !player->IsPlaying() || audioOut_->SampleRate() == 0) return;
  audioOutSongStart_ = audioOut_->SecondsWritten() - player->MixedPosition();
}

double HeadlessRun::SongPosition() const {
  const auto* player = songPlayer();
  return player ? player->Position() : 0.0;
}

double HeadlessRun::ScreenshotSongSeconds(double start) const {
  // With neither autoplayer nor recording to press through the overlay the song stays at its
  // start: game time stands in for it.
  if (autoplayer_ || replay_) return SongPosition();
  return std::max(SongPosition(), watcher_.simulatedSeconds() - start);
}

bool HeadlessRun::ScreenshotAt(double songSeconds, const fs::path& file, std::string* error) {
  // The song time counts once the song's scene is up, after the splash and the song list.
  while (!SongSceneUp() && Step()) {
  }
  const double start = watcher_.simulatedSeconds();
  watcher_.AskScreenshot(ScreenshotMoment::AtSongTime(songSeconds));
  while (!watcher_.ScreenshotDue(ScreenshotSongSeconds(start)) && Step()) {
  }
  watcher_.ForgetScreenshot();
  return MatchScreenshot::Save(scene(), file.string(), error);
}

bool HeadlessRun::ScreenshotAtScreen(const std::string& name, const fs::path& file, std::string* error) {
  watcher_.AskScreenshot(ScreenshotMoment::AtScreen(name));
  while (!stopped_) {
    if (watcher_.ScreenshotDue(SongPosition()) && !MatchScreenshot::Save(scene(), file.string(), error)) {
      watcher_.ForgetScreenshot();
      return false;
    }
    if (watcher_.screenshot()->done()) break;
    Step();
  }
  const bool done = watcher_.screenshot()->done();
  watcher_.ForgetScreenshot();
  if (done) {
    if (!stopped_) ApplyStopRules();  // what the picture held off
    return true;
  }
  // The run stopped first: the screen as it stands then, when it shows.
  if (!watcher_.screens().FirstShownAt(name)) {
    if (error) *error = "the run ended before the " + name + " screen showed";
    return false;
  }
  if (watcher_.screens().Showing(name)) return MatchScreenshot::Save(scene(), file.string(), error);
  return true;
}

const RunReport& HeadlessRun::report() {
  report_ = watcher_.Report(options_.seed, wall_);
  if (chosenWall_ && firstNoteWall_) report_.playToFirstNoteWallSeconds = *firstNoteWall_ - *chosenWall_;
  report_.audioOutSongStart = audioOutSongStart_;
  return report_;
}

bool HeadlessRun::SaveAudio(std::string* error) { return !audioOut_ || audioOut_->Finish(error); }

bool HeadlessRun::SaveRecording(std::string* error) const {
  if (options_.recordFile.empty()) return true;
  return recording_.Save(options_.recordFile, error);
}
