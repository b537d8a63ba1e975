/*
 * Runs a game session one frame at a time and decides after each frame whether the run is over.
 * Load settles the replay, seed and song before it starts the session. Step then picks the frame's
 * input, hands it to the session and applies the stop rules; Play and ScreenshotAt are loops over
 * Step, so both end once stopped_ is set.
 */
#include "scene/HeadlessRun.h"

#include <chrono>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/core/Assert.h"
#include "match/ContinueButton.h"
#include "match/GameStateManager.h"
#include "scene/SongFinder.h"
#include "scene/visuals/MatchScreenshot.h"

namespace fs = std::filesystem;

namespace {

// The last guard for a run that nothing ends: the song twice over and a minute more.
double RunLimitSeconds(double songSeconds) { return 2.0 * songSeconds + 60.0; }

}  // namespace

namespace {

// With an audio file asked for, the virtual device writes what it plays to it.
std::shared_ptr<engine::AudioCapture> CaptureAudioOut(HeadlessOptions& options, std::string* error) {
  // A device factory the caller supplied wins: nothing is captured then, and no error is set.
  if (options.audioOut.empty() || options.audioDevice) return nullptr;
  auto file = engine::AudioCapture::Create(options.audioOut, error);
  if (file)
    options.audioDevice = [file](const engine::AudioConfiguration& c) {
      return std::make_unique<engine::VirtualAudioDevice>(c.sampleRate, file);
    };
  return file;
}

}  // namespace

// The member order matters: CaptureAudioOut may put a device factory into options_, and session_
// must be built from the changed options. A constructor can't return its error, so audioOutError_
// keeps it for Load.
HeadlessRun::HeadlessRun(HeadlessOptions options)
    : options_(std::move(options)), audioOut_(CaptureAudioOut(options_, &audioOutError_)), session_(options_) {}

HeadlessRun::~HeadlessRun() {
  session_.onSceneLoaded.Unsubscribe(this, &HeadlessRun::OnSceneLoaded);
  autoplayer_.reset();
  recorder_.Detach();
}

bool HeadlessRun::LoadSong(std::string* error) {
  const auto found = options_.song.empty() ? SongFinder::FirstUnlocked(session_.gameConfig())
                                           : SongFinder::Find(session_.gameConfig(), options_.song);
  if (!found) {
    if (error) *error = found.error;
    return false;
  }
  song_ = found.song;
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
  }
  // The session was made with the options as given; the recording's seed replaces theirs.
  if (!session_.Load(error)) return false;
  // Seeded before Start, so whatever building the scene draws from this generator already follows
  // the seed.
  session_.engine().random().Seed(options_.seed);
  if (!LoadSong(error)) return false;

  recording_ = engine::InputRecording{};
  recording_.seed = options_.seed;
  recording_.meta["song"] = options_.song;
  recording_.meta["continue"] = options_.continueOnFailure ? "yes" : "no";
  if (!options_.recordFile.empty()) session_.engine().SetRecording(&recording_);

  if (!session_.Start(song_, error)) return false;
  runLimitSeconds_ = RunLimitSeconds(session_.songSeconds());
  // Later scene loads reach the autoplayer through this event; the scene Start built is attached
  // by hand below.
  session_.onSceneLoaded.Subscribe(this, &HeadlessRun::OnSceneLoaded);
  recorder_.Attach(session_);
  if (!replay_ && options_.autoplay) {
    autoplayer_ = std::make_unique<Autoplayer>(options_.missRate, options_.seed);
    autoplayer_->Attach(scene());
  }
  loaded_ = true;
  return true;
}

void HeadlessRun::OnSceneLoaded() {
  if (autoplayer_) autoplayer_->Reattach(scene());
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
    // Past the recording's end the last input stays held without its edges, at the last recorded
    // delta, so a final press isn't repeated every frame.
    if (!replay_->frames().empty()) delta = replay_->frames().back().delta;
    return last.WithoutEdges();
  }
  return autoplayer_ ? autoplayer_->NextInput(last, delta) : last.WithoutEdges();
}

void HeadlessRun::Stop(RunReport::EndReason reason) {
  stopped_ = true;
  endReason_ = reason;
}

void HeadlessRun::Play() {
  while (Step()) {
  }
}

bool HeadlessRun::Step() {
  double delta = 0.0;
  const engine::InputFrame input = NextInput(delta);
  return Step(input, delta);
}

bool HeadlessRun::Step(const engine::InputFrame& input, double delta) {
  RB_ASSERT(loaded_, "HeadlessRun played before a successful Load");
  if (stopped_) return false;
  const auto wallStart = std::chrono::steady_clock::now();
  session_.Frame(input, delta);
  // Counted before the stop rules, which compare this total, the finished frame included, with
  // their limits.
  simulated_ += delta;
  ApplyStopRules();
  wall_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return !stopped_;
}

void HeadlessRun::ApplyStopRules() {
  // Checked before a pending failure, so a completed run is reported as completed even if both are
  // set.
  if (recorder_.completed()) {
    Stop(RunReport::EndReason::completed);
    return;
  }
  if (recorder_.failurePending()) {
    recorder_.TakeFailure();
    // continued_ allows one continue per run; another pending failure ends the run as failed.
    if (options_.continueOnFailure && !continued_) {
      // The continue button's answer, at once: the game is still held by the failure.
      continued_ = true;
      scene().FindOne<ContinueButton>()->ContinueGame();
    } else {
      Stop(RunReport::EndReason::failed);
      return;
    }
  }
  const auto* player = songPlayer();
  // Without a player or clip the length is 0, which turns the audio-end rule off and leaves the
  // run limit as the last stop.
  const double length = player && player->Clip() ? player->Clip()->length() : 0.0;
  // Only the first frame within 1 ms of the end is noted. For a 180 s song whose audio ends at 183
  // s simulated, the run stops at 193 s; the limit would be 2 x 180 + 60 = 420 s.
  if (!audioEndedAt_ && length > 0.0 && player->Position() >= length - 1e-3) audioEndedAt_ = simulated_;
  if ((audioEndedAt_ && simulated_ - *audioEndedAt_ >= kAfterSongSeconds) || simulated_ >= runLimitSeconds_)
    Stop(RunReport::EndReason::none);
}

double HeadlessRun::SongPosition() const {
  const auto* player = songPlayer();
  return player ? player->Position() : 0.0;
}

bool HeadlessRun::ScreenshotAt(double songSeconds, const fs::path& file, std::string* error) {
  const bool driven = autoplayer_ || replay_;
  const double start = simulated_;
  // With nothing driving the run the song may never advance, so simulated time bounds the wait: 30
  // s at 1/60 s is about 1800 frames.
  while (SongPosition() < songSeconds && (driven || simulated_ - start < songSeconds) && Step()) {
  }
  return MatchScreenshot::Save(scene(), file.string(), error);
}

const RunReport& HeadlessRun::report() {
  report_ = recorder_.Report(options_.seed, endReason_, simulated_, wall_);
  return report_;
}

bool HeadlessRun::SaveRecording(std::string* error) const {
  // No record file asked for counts as success.
  if (options_.recordFile.empty()) return true;
  return recording_.Save(options_.recordFile, error);
}
