#include "scene/run/HeadlessRun.h"

#include <chrono>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/platform/StopRequest.h"
#include "engine/platform/ads/AdMediation.h"
#include "engine/platform/ads/AnswerPolicyPresenter.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UIScrollView.h"
#include "match/GameStateManager.h"
#include "scene/run/CatalogSnapshot.h"
#include "scene/session/SettingsSystem.h"
#include "scene/session/SongFinder.h"
#include "scene/run/MatchScreenshot.h"
#include "services/GlobalInfos.h"

namespace fs = std::filesystem;

namespace {

// The last guard for a run that nothing ends: the song twice over and a minute more.
double RunLimitSeconds(double songSeconds) { return 2.0 * songSeconds + 60.0; }

}  // namespace

namespace {

// With an audio file asked for, the virtual device writes what it plays to it.
std::shared_ptr<engine::AudioCapture> CaptureAudioOut(HeadlessOptions& options, std::string* error) {
  if (options.audioOut.empty() || options.audioDevice) return nullptr;
  auto file = engine::AudioCapture::Create(options.audioOut, error);
  if (file)
    options.audioDevice = [file](const engine::AudioConfiguration& c, std::string*) {
      return std::make_unique<engine::VirtualAudioDevice>(c.sampleRate, file);
    };
  return file;
}

// A headless run answers every ad; accepting is the default.
HeadlessOptions& WithAdAnswer(HeadlessOptions& options) {
  if (!options.adAnswer) options.adAnswer = engine::AdAnswer::Accept;
  return options;
}

bool InSongList(const GameConfig& config, const Halvex::SongDataRef& song) {
  for (const auto& listed : config.songsList)
    if (listed == song) return true;
  return false;
}

}  // namespace

HeadlessRun::HeadlessRun(HeadlessOptions options)
    : options_(std::move(options)),
      audioOut_(CaptureAudioOut(options_, &audioOutError_)),
      session_(WithAdAnswer(options_)) {
  for (const auto& press : options_.presses) presses_.Add(press);
}

HeadlessRun::~HeadlessRun() {
  session_.onSceneLoaded.Unsubscribe(this, &HeadlessRun::OnSceneLoaded);
  autoplayer_.reset();
  recorder_.Detach();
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
  recorder_.Attach(session_);
  if (!replay_ && options_.autoplay) {
    autoplayer_ = std::make_unique<Autoplayer>(options_.missRate, options_.seed);
    autoplayer_->Attach(scene());
  }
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
  runLimitSeconds_ = simulated_ + RunLimitSeconds(session_.songSeconds());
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
  if (auto press = NextPressFrame(last))
    next = *press;
  else
    next = autoplayer_ ? autoplayer_->NextInput(last, delta) : last.WithoutEdges();
  presses_.Apply(next, SongSceneUp() ? SongPosition() : -1.0, simulated_, screens_);
  return next;
}

std::optional<engine::InputFrame> HeadlessRun::NextPressFrame(const engine::InputFrame& last) {
  if (pressStage_ == 0) {
    const auto control = ControlToPress();
    if (!control) return ScrollTowardsTheSong(last);
    const auto point = engine::FindControlPoint(scene(), *control);
    if (!point) return std::nullopt;
    pressAt_ = *point;
    pressStage_ = last.pointerPressed ? 1 : 2;
  }
  engine::InputFrame next = last.WithoutEdges();
  switch (pressStage_) {
    case 1:  // the autoplayer's finger comes off the play area first
      next.pointerPressed = false;
      next.pointerUp = true;
      pressStage_ = 2;
      return next;
    case 2:
      next.pointerX = pressAt_.x;
      next.pointerY = pressAt_.y;
      next.pointerPressed = next.pointerDown = true;
      pressStage_ = 3;
      return next;
    default:
      next.pointerPressed = false;
      next.pointerUp = true;
      pressStage_ = 0;
      return next;
  }
}

std::optional<engine::InputFrame> HeadlessRun::ScrollTowardsTheSong(const engine::InputFrame& last) {
  if (replay_ || !listSong_ || songChosen_ || !screens_.Showing("songList") || screens_.Showing("ad"))
    return std::nullopt;
  // The song's panel is further down the list: a turn of the wheel over the list brings it up.
  const engine::GameObject* play = scene().FindObject("Play:" + listSong_->title);
  const engine::GameObject* unlock = scene().FindObject("Unlock:" + listSong_->title);
  if (!(play && play->activeInHierarchy()) && !(unlock && unlock->activeInHierarchy())) return std::nullopt;
  const engine::UIScrollView* list = scene().FindOne<engine::UIScrollView>();
  if (!list || list->offset() >= list->MaxOffset()) return std::nullopt;
  engine::InputFrame next = last.WithoutEdges();
  const engine::Vec2 at = engine::UIPointer::ToScreen(engine().input(), list->Viewport().center());
  next.pointerX = at.x;
  next.pointerY = at.y;
  next.wheel = -1.0f;
  return next;
}

std::optional<std::string> HeadlessRun::ControlToPress() {
  if (replay_ || screens_.Showing("ad")) return std::nullopt;
  if (listSong_ && !songChosen_ && screens_.Showing("songList")) {
    // The panel shows one of its two controls once it knows whether the song is unlocked.
    for (const char* kind : {"Play:", "Unlock:"}) {
      const std::string control = kind + listSong_->title;
      if (!engine::FindControlPoint(scene(), control)) continue;
      if (control.rfind("Unlock:", 0) == 0 && !RewardedAdReady()) return std::nullopt;
      songChosen_ = true;
      chosenWall_ = wall_;
      return control;
    }
    return std::nullopt;
  }
  if (!screens_.Showing("continue") || screens_.Showing("result")) return std::nullopt;
  if (options_.continueOnFailure && !continued_) {
    if (!RewardedAdReady()) return std::nullopt;
    continued_ = true;
    return std::string("Continue");
  }
  if (options_.declineOnFailure && !declined_ && engine::FindControlPoint(scene(), "NoThanks")) {
    declined_ = true;
    return std::string("NoThanks");
  }
  return std::nullopt;
}

bool HeadlessRun::RewardedAdReady() const {
  // A press that asks for a rewarded ad waits until one is ready, as a player waits for the
  // control to be worth pressing; without an ad service the control acts at once.
  const engine::AdMediation* ads = session_.adMediation();
  return !session_.ads() || !ads || ads->IsRewardedVideoAvailable();
}

bool HeadlessRun::AnswerStillToCome() const {
  if (pressStage_ != 0 || screens_.Showing("ad") || presses_.Pending()) return true;
  if (replay_) return replayNext_ < replay_->size();
  // The way out of the offer shows when its countdown ends.
  if (screens_.Showing("continue") && options_.declineOnFailure && !declined_ && !continued_) return true;
  return false;
}

bool HeadlessRun::WaitingUnanswered() const {
  const bool onAScreen = screens_.Showing("songList") || screens_.Showing("continue") || screens_.Showing("result") ||
                         screens_.Showing("pause");
  return onAScreen && !AnswerStillToCome();
}

bool HeadlessRun::SongSceneUp() const {
  return GlobalInfos::currentSongData && session_.songPlayer() && !screens_.Showing("splash") &&
         !screens_.Showing("loading") && !screens_.Showing("songList");
}

void HeadlessRun::Stop(RunReport::EndReason reason) {
  stopped_ = true;
  endReason_ = reason;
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
  session_.Frame(input, delta);
  simulated_ += delta;
  NoteSongStartInAudioOut();
  screens_.Watch(scene(), simulated_);
  if (!catalogTaken_ && screens_.Showing("songList")) {
    catalog_ = CatalogSnapshot::Take(scene());
    catalogTaken_ = !catalog_.empty() || session_.gameConfig().songsList.empty();
  }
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
  // A first failure is answered on the continue offer, or not at all.
  if (recorder_.failurePending()) recorder_.TakeFailure();
  // A screen whose picture is to be taken keeps the run going until it is.
  const bool shotHolds = !pendingScreenShot_.empty() && screens_.FirstShownAt(pendingScreenShot_);
  if (!shotHolds) {
    // The result screen also comes from a declined offer, which the hub does not announce.
    if (recorder_.completed() || screens_.Showing("result")) {
      Stop(RunReport::EndReason::completed);
      return;
    }
    if (session_.application().quitRequested()) {
      Stop(RunReport::EndReason::none);
      return;
    }
    if (song_ == nullptr && !replay_ && catalogTaken_ && !presses_.Pending()) {
      Stop(RunReport::EndReason::none);
      return;
    }
    if (!WaitingUnanswered()) {
      waitingSince_.reset();
    } else if (!waitingSince_) {
      waitingSince_ = simulated_;
    } else if (simulated_ - *waitingSince_ >= kUnansweredSeconds) {
      Stop(screens_.Showing("continue") ? RunReport::EndReason::failed : RunReport::EndReason::none);
      return;
    }
  }
  const auto* player = songPlayer();
  const double length = player && player->Clip() ? player->Clip()->length() : 0.0;
  if (!audioEndedAt_ && player && length > 0.0 && player->Position() >= length - 1e-3) audioEndedAt_ = simulated_;
  const bool audioLongEnded = audioEndedAt_ && simulated_ - *audioEndedAt_ >= kAfterSongSeconds;
  if ((audioLongEnded && !shotHolds) || simulated_ >= runLimitSeconds_) Stop(RunReport::EndReason::none);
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

bool HeadlessRun::ScreenshotAt(double songSeconds, const fs::path& file, std::string* error) {
  // The song time counts once the song's scene is up, after the splash and the song list.
  while (!SongSceneUp() && Step()) {
  }
  const bool driven = autoplayer_ || replay_;
  const double start = simulated_;
  while (SongPosition() < songSeconds && (driven || simulated_ - start < songSeconds) && Step()) {
  }
  return MatchScreenshot::Save(scene(), file.string(), error);
}

bool HeadlessRun::ScreenshotAtScreen(const std::string& name, const fs::path& file, std::string* error) {
  pendingScreenShot_ = name;
  bool drawn = false;
  std::optional<double> shownAt;
  while (!stopped_) {
    if (!shownAt) shownAt = screens_.FirstShownAt(name);
    if (shownAt && !drawn) {
      // In case it goes sooner than the moment to draw it: as it first showed.
      if (!MatchScreenshot::Save(scene(), file.string(), error)) return false;
      drawn = true;
    }
    if (shownAt && (!screens_.Showing(name) || simulated_ - *shownAt >= kScreenShotDelay - 1e-9)) break;
    Step();
  }
  pendingScreenShot_.clear();
  if (!stopped_) ApplyStopRules();  // what the picture held off
  if (!shownAt) {
    if (error) *error = "the run ended before the " + name + " screen showed";
    return false;
  }
  if (screens_.Showing(name)) return MatchScreenshot::Save(scene(), file.string(), error);
  return true;
}

const RunReport& HeadlessRun::report() {
  report_ = recorder_.Report(options_.seed, endReason_, simulated_, wall_);
  if (chosenWall_ && firstNoteWall_) report_.playToFirstNoteWallSeconds = *firstNoteWall_ - *chosenWall_;
  report_.screens = screens_.shown();
  report_.catalog = catalog_;
  report_.audioOutSongStart = audioOutSongStart_;
  return report_;
}

bool HeadlessRun::SaveAudio(std::string* error) { return !audioOut_ || audioOut_->Finish(error); }

bool HeadlessRun::SaveRecording(std::string* error) const {
  if (options_.recordFile.empty()) return true;
  return recording_.Save(options_.recordFile, error);
}
