/*
 * Runs the calibration as a small state machine on one looping click track. Begin enters a phase
 * and sets its offset, volume and visible parts; OnFrame counts the test time and calls Finish,
 * which analyses the taps and moves on to watching, result or failed. Tap and the ball both read
 * BeatClock, so the measured offsets and the bounce refer to the same beat. The offset found in
 * OnStart is put back on leaving unless Accept stores a new one.
 */
#include "scene/calibration/LatencyCalibration.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/base/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "music/AudioOffsetSetting.h"
#include "scene/calibration/ClickSongWriter.h"
#include "scene/builders/MatchSceneBuilder.h"
#include "services/GlobalInfos.h"

namespace {

using Verdict = TapOffsetAnalysis::Verdict;

long Milliseconds(double seconds) { return std::lround(seconds * 1000.0); }

std::string SignedMs(long milliseconds) {
  std::ostringstream text;
  if (milliseconds > 0) text << '+';
  text << milliseconds << " ms";
  return text.str();
}

// What went wrong with a test, or nothing when it went well.
std::string Trouble(const char* test, const TapOffsetAnalysis::Result& result) {
  switch (result.verdict) {
    case Verdict::steady: return {};
    case Verdict::tooShort: return std::string("Too few taps in the ") + test + " test.";
    case Verdict::tooUnsteady: return std::string("The taps in the ") + test + " test were too unsteady.";
  }
  return {};
}

}  // namespace

std::shared_ptr<const engine::AudioClip> LatencyCalibration::MakeClickTrack(int sampleRate) {
  ClickSongWriter::Song song;
  song.onsets = ClickSongWriter::EvenOnsets(0.0f, static_cast<float>(kBeatPeriod),
                                            static_cast<float>(kBeatPeriod * (kBeatsPerLoop - 1)));
  song.tailSeconds = kBeatPeriod;
  song.sampleRate = sampleRate;
  // RenderClicks rounds its length up and can give a sample too many: at 48000 Hz the last onset,
  // a float just over 4.2, plus 0.6 s makes 230401 frames where eight beats are 230400. That extra
  // sample would shift the beat on each loop.
  std::vector<float> samples = ClickSongWriter::RenderClicks(song);
  // Exactly whole beats, so the loop keeps the grid.
  samples.resize(static_cast<std::size_t>(std::llround(kBeatPeriod * kBeatsPerLoop * sampleRate)), 0.0f);
  return engine::AudioClip::FromSamples(std::move(samples), 1, sampleRate, "calibration clicks");
}

void LatencyCalibration::OnCreate() {
  audio_ = engine().GetSystem<engine::AudioSystem>();
  RB_ASSERT(audio_ != nullptr, "LatencyCalibration on '" + gameObject().name() + "' needs the engine's AudioSystem");
  clicks_ = audio_->CreatePlayer("calibration clicks");
  audio_->FollowSong(clicks_);  // the screen's song: the ball bounces on the clicks as heard
  clicks_->SetClip(MakeClickTrack(audio_->GetConfiguration().sampleRate));
  clicks_->SetLoop(true);
}

void LatencyCalibration::OnStart() {
  RB_ASSERT(
      store && instructions && status && offsetText && detailText && ball && stage && resultControls && retryControl,
      "LatencyCalibration on '" + gameObject().name() + "' is missing a part of its screen");
  // Read before Begin, which applies 0 for the first test and so overwrites the value.
  previousMs_ = AudioOffsetSetting::Applied(*audio_);
  // The track runs on through the phases, which change its volume and offset but do not restart
  // it.
  clicks_->Play();
  Begin(Phase::listening);
}

void LatencyCalibration::OnDestroy() {
  // After Accept the old offset must not come back, so settled_ skips this.
  if (!settled_ && audio_) AudioOffsetSetting::Apply(*audio_, previousMs_);
  if (clicks_) clicks_->Stop();
}

double LatencyCalibration::BeatClock() const { return clicks_->Position(); }

void LatencyCalibration::Begin(Phase phase) {
  phase_ = phase;
  phaseTime_ = 0.0;
  taps_.clear();
  const bool testing = phase == Phase::listening || phase == Phase::watching;
  // The tests time the clicks as the device plays them; the result plays them with the offset.
  AudioOffsetSetting::Apply(*audio_, testing ? 0 : proposedMs_);
  // Muted, not stopped, in the watching test, because the track's position still drives the ball
  // and times the taps.
  clicks_->SetVolume(phase == Phase::listening || phase == Phase::result ? 1.0f : 0.0f);
  stage->SetActive(phase != Phase::listening && phase != Phase::failed);
  resultControls->SetActive(phase == Phase::result);
  retryControl->SetActive(!testing);
  offsetText->SetText("");
  detailText->SetText("");
  ShowProgress();
  if (phase == Phase::listening)
    instructions->SetText("1 of 2: listen\nTap anywhere on every click you hear.");
  else if (phase == Phase::watching)
    instructions->SetText("2 of 2: watch (the sound is off)\nTap each time the ball lands on the table.");
}

void LatencyCalibration::Tap() {
  if (phase_ != Phase::listening && phase_ != Phase::watching) return;
  // When the finger came down, on the clock the clicks are heard by.
  const double at = BeatClock() - static_cast<double>(input().frame().pointerDownAge);
  // Signed distance to the click answered: a tap at 1.25 s gives +0.05, one at 1.1 s gives -0.1
  // for the click at 1.2, and one at 0.95 s, more than 0.2 early, gives +0.35 for the click at
  // 0.6.
  taps_.push_back(TapOffsetAnalysis::OffsetFromGrid(at, 0.0, kBeatPeriod, kEarliestTap));
  ShowProgress();
}

void LatencyCalibration::ShowProgress() {
  if (phase_ != Phase::listening && phase_ != Phase::watching) {
    status->SetText("");
    return;
  }
  // Rounded up, so 0.7 s still reads as 1 and 0 shows only when the time is up.
  const int left = static_cast<int>(std::ceil(std::max(0.0, kTestSeconds - phaseTime_)));
  status->SetText("Taps: " + std::to_string(taps_.size()) + "   \u00b7   " + std::to_string(left) + " s left");
}

void LatencyCalibration::OnFrame() {
  // Placed before the phase check, because the ball bounces in the result too.
  PlaceBall();
  if (phase_ != Phase::listening && phase_ != Phase::watching) return;
  phaseTime_ += time().deltaTime();
  if (phaseTime_ >= kTestSeconds)
    Finish();
  else
    ShowProgress();
}

void LatencyCalibration::Finish() {
  // Analysed first, since each Begin below empties taps_.
  const TapOffsetAnalysis::Result result = TapOffsetAnalysis::Analyze(taps_);
  // A test that cannot be used ends the calibration at once, with its reason: the second test
  // would not make it usable.
  const char* test = phase_ == Phase::listening ? "listening" : "watching";
  (phase_ == Phase::listening ? listening_ : watching_) = result;
  if (const std::string trouble = Trouble(test, result); !trouble.empty()) {
    Begin(Phase::failed);
    instructions->SetText(trouble + "\nPlease try again.");
    engine::Log::Info("SYNC: calibration not usable: " + trouble);
    return;
  }
  if (phase_ == Phase::listening) {
    Begin(Phase::watching);
    return;
  }
  // The finger's lag is in both offsets and cancels out: 0.215 s heard and 0.095 s seen give 120
  // ms. Set before Begin, which applies it.
  proposedMs_ = AudioOffsetSetting::Clamp(static_cast<int>(Milliseconds(listening_.offset - watching_.offset)));
  Begin(Phase::result);
  ShowResult();
}

void LatencyCalibration::ShowResult() {
  AudioOffsetSetting::Apply(*audio_, proposedMs_);
  instructions->SetText("The ball now bounces with this offset.\nOn the clicks? Adjust it, then accept.");
  offsetText->SetText(SignedMs(proposedMs_));
  // The two spreads combine as the root of the sum of their squares: 12 ms and 16 ms give 20 ms.
  const double spread = std::hypot(listening_.spread, watching_.spread);
  std::ostringstream detail;
  detail << "sound " << Milliseconds(listening_.offset) << " ms, picture " << Milliseconds(watching_.offset)
         << " ms after the beat\ntaps steady within \u00b1" << Milliseconds(spread) << " ms";
  detailText->SetText(detail.str());
}

void LatencyCalibration::Nudge(int milliseconds) {
  if (phase_ != Phase::result) return;
  proposedMs_ = AudioOffsetSetting::Clamp(proposedMs_ + milliseconds);
  ShowResult();
}

void LatencyCalibration::Accept() {
  if (phase_ != Phase::result) return;
  AudioOffsetSetting::Store(*store, proposedMs_);
  AudioOffsetSetting::Apply(*audio_, proposedMs_);
  engine::Log::Info("SYNC: audio offset " + std::to_string(proposedMs_) + " ms stored");
  // Set before Leave, because loading the next scene brings on OnDestroy, which would undo the new
  // offset.
  settled_ = true;
  Leave();
}

void LatencyCalibration::Retry() {
  if (phase_ == Phase::listening || phase_ == Phase::watching) return;
  Begin(Phase::listening);
}

void LatencyCalibration::Back() {
  AudioOffsetSetting::Apply(*audio_, previousMs_);
  settled_ = true;
  Leave();
}

void LatencyCalibration::Leave() {
  clicks_->Stop();
  // Back to the song list.
  GlobalInfos::currentSongData = nullptr;
  // Static flags outlive this scene. The request is passed on and then cleared, so a later
  // calibration does not inherit it.
  returnToSettings = openedFromSettings;
  openedFromSettings = false;
  engine().LoadScene(MatchSceneBuilder::kSceneName);
}

void LatencyCalibration::PlaceBall() {
  if (!stage->activeSelf()) return;
  // Lands on every click of the clock as heard (with the offset, in the result).
  const double sinceLanding = TapOffsetAnalysis::OffsetFromGrid(BeatClock(), 0.0, kBeatPeriod, 0.0);
  const double u = sinceLanding / kBeatPeriod;
  // A parabola that is 0 at both landings and 1 halfway: 0.15 s after a click u is 0.25, the
  // factor 0.75 and the height 150 pixels.
  const float height = kBounceHeight * static_cast<float>(4.0 * u * (1.0 - u));
  ball->SetPosition({ball->position().x, tableTop - height});
}
