#include "app/WindowGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>

#include "app/DeveloperKeys.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/PicturesDirectory.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/sdl/RunLoop.h"
#include "engine/render/sdl/Renderer.h"
#include "scene/panels/DropPanelBuilder.h"
#include "services/GlobalInfos.h"
#include "match/GameStateManager.h"
#include "scene/run/Autoplayer.h"
#include "scene/session/GameSession.h"
#include "scene/menus/Toast.h"
#include "scene/menus/PauseMenu.h"
#include "scene/ScreenNames.h"

namespace app {

WindowGame::WindowGame(GameSession& session, engine::Window& window, const Options& options)
    : session_(session), window_(window), options_(options), target_(window), loop_(session.engine(), window) {
  renderer_ = &session_.engine().AddSystem<engine::Renderer>(session_.engine(), target_);
  loop_.UseManualClock(options_.manualFrameSeconds);
  // A window drawn in memory keeps its picture until the next present, and a frame of a menu at
  // rest would only draw it again; the GPU's present waits for the display, so it draws on.
  renderer_->SetLeavesOutUnchangedFrames(window_.drawsInMemory());
  if (options_.player.autoplay) {
    autoplayer_ = std::make_unique<Autoplayer>(options_.player.missRate, session_.options().seed);
    autoplayer_->Attach(session_.scene());
  }
  watcher_.Attach(session_);
  if (!options_.outputs.screenshot.empty()) watcher_.AskScreenshot(options_.outputs.Moment());
  session_.onSceneLoaded.Subscribe(this, &WindowGame::OnSceneLoaded);
  window_.onFocusChanged.Subscribe(this, &WindowGame::OnFocusChanged);
  window_.onMinimizedChanged.Subscribe(this, &WindowGame::OnMinimizedChanged);
}

WindowGame::~WindowGame() {
  window_.onMinimizedChanged.Unsubscribe(this, &WindowGame::OnMinimizedChanged);
  window_.onFocusChanged.Unsubscribe(this, &WindowGame::OnFocusChanged);
  session_.onSceneLoaded.Unsubscribe(this, &WindowGame::OnSceneLoaded);
  if (autoplayer_) autoplayer_->Detach();
}

void WindowGame::OnSceneLoaded() {
  if (autoplayer_) autoplayer_->Reattach(session_.scene());
  storeNoticeShown_ = false;  // the notice went with the old scene
}

RunReport WindowGame::report() const { return watcher_.Report(session_.options().seed, inFrames_); }

void WindowGame::StepMatch(const engine::InputFrame& input, double delta) {
  const double work = watcher_.Frame(input, delta);
  session_.engine().time().FrameShown(work);  // the frame's picture is with the display now
  inFrames_ += work;
  const ScreenWatcher& screens = watcher_.screens();
  // The match ends on the result screen (the song's end, a second miss, a declined offer); while
  // the continue offer waits for the player it stands failed.
  if (screens.Showing(ScreenNames::kResult)) {
    watcher_.SetEndReason(RunReport::EndReason::completed);
    if (!resultAt_) resultAt_ = Clock::now();
  } else if (screens.Showing(ScreenNames::kContinue)) {
    watcher_.SetEndReason(RunReport::EndReason::failed);
  } else if (GlobalInfos::currentSongData && !screens.Showing(ScreenNames::kLoading) &&
             !screens.Showing(ScreenNames::kAd)) {
    // Continued, or a replay or another song: a match is under way.
    if (watcher_.endReason() == RunReport::EndReason::failed) watcher_.SetEndReason(RunReport::EndReason::none);
    resultAt_.reset();
  }
}

double WindowGame::SongPosition() const {
  const auto* player = session_.songPlayer();
  return player && player->IsPlaying() ? player->Position() : -1.0;
}

void WindowGame::OnFocusChanged(bool focused) {
  focused_ = focused;
  TellAppPaused();
  if (!focused) PauseMatch("focus lost");
}

void WindowGame::OnMinimizedChanged(bool minimized) {
  minimized_ = minimized;
  TellAppPaused();
  if (minimized) PauseMatch("minimised");
}

void WindowGame::TellAppPaused() { session_.application().NotifyPause(!focused_ || minimized_); }

void WindowGame::PauseMatch(const char* why) {
  // Only a match pauses: the song list and the menus go on as they are.
  if (loop_.frames() == 0) return;
  auto* pause = session_.scene().FindOne<PauseMenu>();
  if (!pause || pause->IsPaused() || !pause->CanPause()) return;
  engine::Log::Info(std::string("WINDOW: ") + why + ", the match waits on the pause card");
  pause->Pause();
}

void WindowGame::ApplyScreenSettings() {
  const engine::Application& app = session_.application();
  const bool awake = app.GetSleepTimeout() == engine::SleepTimeout::NeverSleep;
  if (screenKeptAwake_ == awake) return;
  screenKeptAwake_ = awake;
  if (awake)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
  // A desktop window is already portrait (9:16); the hint turns a phone or tablet's screen.
  if (app.Orientation() == engine::ScreenOrientation::Portrait) SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
}

void WindowGame::TakeScreenshotIfAsked(const engine::InputFrame& input) {
  // The frame is written as the next one is shown, before the notice is in it.
  if (const auto saved = target_.TakeCaptureResult(); saved && playerShot_) {
    Toast::Show(session_.scene(), *saved ? "Screenshot saved" : "Screenshot not saved", kNoticeSeconds);
    playerShot_ = false;
  }
  if (!input.keysDown.Has(engine::Key::F12)) return;
  const std::filesystem::path folder = engine::PicturesDirectory::Find("Rally Beat");
  if (folder.empty()) {
    Toast::Show(session_.scene(), "Screenshot not saved", kNoticeSeconds);
    return;
  }
  target_.CaptureNextFrame((folder / engine::PicturesDirectory::TimestampedName("Rally Beat")).string());
  playerShot_ = true;
}

void WindowGame::ShowStoreNoticeIfNeeded() {
  const engine::PreferenceStore& store = session_.store();
  if (storeNoticeShown_ || store.Problem().empty()) return;
  storeNoticeShown_ = true;
  DropPanelBuilder::BuildNotice(session_.scene(), "storeNotice", "Progress is not being saved: " + store.Problem(),
                                DropPanelBuilder::kTroubleColor);
}

void WindowGame::Run() {
  while (!window_.quitRequested() && !session_.application().quitRequested() && !done_ &&
         (options_.maxFrames < 0 || loop_.frames() < options_.maxFrames))
    Step();
}

void WindowGame::Step() {
  const engine::RunLoop::FrameStart start = loop_.BeginFrame();
  const double delta = start.delta;
  engine::InputFrame frame = start.input;
  DeveloperKeys::Filter(frame, options_.developerMode);
  if (autoplayer_) {
    // The autoplayer's finger goes on from where it left it last frame, not from the mouse; a
    // press of the real pointer (on a screen's control) goes through as it is.
    engine::InputFrame finger = autoplayerFinger_;
    finger.screenWidth = frame.screenWidth;
    finger.screenHeight = frame.screenHeight;
    autoplayerFinger_ = autoplayer_->NextInput(finger, delta);
    const bool mouse = frame.pointerPressed || frame.pointerDown || frame.pointerUp;
    if (!mouse) {
      const engine::KeySet held = frame.keysHeld, down = frame.keysDown;
      frame = autoplayerFinger_;
      frame.keysHeld = held;
      frame.keysDown = down;
    }
  }

  StepMatch(frame, delta);
  ApplyScreenSettings();
  ShowStoreNoticeIfNeeded();
  TakeScreenshotIfAsked(frame);
  const double position = SongPosition();
  if (lastPosition_ && *lastPosition_ >= 0.0 && position >= 0.0)
    samples_.positionJitter.push_back((position - *lastPosition_) - delta);
  lastPosition_ = position;
  if (watcher_.ScreenshotDue(position)) target_.CaptureNextFrame(options_.outputs.screenshot.string());
  if (options_.quitAtEnd && resultAt_ &&
      std::chrono::duration<double>(Clock::now() - *resultAt_).count() >= kQuitAtEndSeconds)
    done_ = true;
  samples_.framesLeftOut = renderer_->framesLeftOut();
  samples_.drawingThreads = renderer_->bands().threadsMade();
  samples_.frameDelta.push_back(delta);
  samples_.frameWork.push_back(std::chrono::duration<double>(Clock::now() - start.at).count());
  loop_.EndFrame();
}

namespace {

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  const auto at = static_cast<std::size_t>(std::lround(fraction * static_cast<double>(values.size() - 1)));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

}  // namespace

void WindowGame::PrintMeasurements(const WindowGameSamples& samples, std::ostream& out) {
  // The first frames load textures and texts; a steady frame is what the player sees.
  const std::size_t skip = std::min<std::size_t>(10, samples.frameWork.size());
  const std::vector<double> work(samples.frameWork.begin() + static_cast<std::ptrdiff_t>(skip),
                                 samples.frameWork.end());
  const std::vector<double> interval(samples.frameDelta.begin() + static_cast<std::ptrdiff_t>(skip),
                                     samples.frameDelta.end());
  std::vector<double> jitter;
  double clockDrift = 0.0;
  for (const double x : samples.positionJitter) {
    jitter.push_back(std::abs(x));
    clockDrift += x;
  }
  out << "frames measured: " << work.size() << "\n"
      << "frame work ms: median " << 1e3 * Percentile(work, 0.5) << ", p99 " << 1e3 * Percentile(work, 0.99) << "\n"
      << "frame interval ms: median " << 1e3 * Percentile(interval, 0.5) << ", p99 " << 1e3 * Percentile(interval, 0.99)
      << "\n"
      << "song position step minus frame delta, |ms| over " << jitter.size() << " frames: median "
      << 1e3 * Percentile(jitter, 0.5) << ", p99 " << 1e3 * Percentile(jitter, 0.99) << ", max "
      << 1e3 * Percentile(jitter, 1.0) << "\n"
      << "song clock minus real time over those frames: " << 1e3 * clockDrift << " ms\n"
      << "frames left out (picture unchanged): " << samples.framesLeftOut
      << "; drawing threads made: " << samples.drawingThreads << "\n";
}

}  // namespace app
