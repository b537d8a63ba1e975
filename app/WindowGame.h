// The game session played in the game's window: frames run on the monotonic clock with the
// window's mouse, touch and keyboard as input (developer shortcuts only in developer mode, or
// the autoplayer's drag when asked), the renderer draws each frame into the window and the
// sound goes to the session's audio output. Losing focus during a match pauses it on the pause
// card (RESUME lets it run on); on the song list and in the menus it changes nothing. F12 saves
// the window's frame into the player's pictures folder and says "Screenshot saved". The player goes through the game's
// screens with the mouse or a finger: the song list, the continue offer (its ad on a full-screen
// card), the result screen and back; with the autoplayer the real pointer still reaches the
// screens' controls whenever it is pressed. With quitAtEnd the window closes a few seconds after
// the result screen shows. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/InputFrame.h"
#include "engine/platform/sdl/RunLoop.h"
#include "engine/platform/sdl/Window.h"
#include "engine/platform/sdl/WindowTarget.h"
#include "scene/run/PlayerOptions.h"
#include "scene/run/RunOutputs.h"
#include "scene/run/RunReport.h"
#include "scene/run/RunWatcher.h"

class Autoplayer;
class GameSession;

namespace engine {
class Renderer;
}

namespace app {

struct WindowGameOptions {
  bool developerMode = false;
  bool quitAtEnd = false;
  // Let the autoplayer drag the paddle, with its miss rate.
  PlayerOptions player;
  // When above 0: every frame counts this many seconds of game time, whatever it took (the
  // session then needs the virtual audio output, which keeps to that clock).
  double manualFrameSeconds = 0.0;
  // Stop after this many frames when not negative (tests, measurements).
  std::int64_t maxFrames = -1;
  // The window game takes the screenshot asked for, its own frame; the report is the
  // front-end's to write.
  RunOutputs outputs;
};

// What a run measured, one entry per frame that ran the match.
struct WindowGameSamples {
  std::vector<double> frameDelta;  // real seconds since the previous frame
  std::vector<double> frameWork;   // seconds the frame took, drawing and presenting included
  // Song position change minus frame delta, for frames where the song ran on both sides.
  std::vector<double> positionJitter;
  std::uint64_t framesLeftOut = 0;  // frames whose picture was the one shown: not drawn
  int drawingThreads = 0;           // threads made to share out frames drawn in memory
};

class WindowGame {
 public:
  using Options = WindowGameOptions;
  // How long the last frame stays up with quitAtEnd.
  static constexpr double kQuitAtEndSeconds = 3.0;
  // How long "Screenshot saved" shows.
  static constexpr double kNoticeSeconds = 2.0;

  // `session` must be started; the window must be open. Both outlive this.
  WindowGame(GameSession& session, engine::Window& window, const Options& options);
  ~WindowGame();
  WindowGame(const WindowGame&) = delete;
  WindowGame& operator=(const WindowGame&) = delete;

  // Runs until the window is closed or the player quits (or maxFrames, or quitAtEnd after the
  // result screen).
  void Run();
  // One frame: events, the game's frame with its screens, pacing.
  void Step();

  // The window's focus path: losing it during a match pauses the match.
  void OnFocusChanged(bool focused);
  // Minimising pauses the match as losing focus does; both tell the app it is paused.
  void OnMinimizedChanged(bool minimized);

  // Medians and 99th percentiles of the samples, one line each.
  static void PrintMeasurements(const WindowGameSamples& samples, std::ostream& out);

  const WindowGameSamples& samples() const { return samples_; }
  // The run's report as it stands; its wall time is the time spent in the game's frames.
  RunReport report() const;
  // Parts of the report that cost nothing to read, for a caller that watches them every frame.
  const std::vector<std::string>& screensShown() const { return watcher_.screens().shown(); }
  std::size_t catalogSize() const { return watcher_.catalog().size(); }
  RunReport::EndReason endReason() const { return watcher_.endReason(); }

 private:
  using Clock = engine::RunLoop::Clock;
  double SongPosition() const;
  void OnSceneLoaded();
  // Runs the session's frame and follows its screens.
  void StepMatch(const engine::InputFrame& input, double delta);
  // F12: the next frame into the pictures folder (see PicturesDirectory), then "Screenshot saved"
  // for kNoticeSeconds.
  void TakeScreenshotIfAsked(const engine::InputFrame& input);
  // Once the preference store reports trouble: a small line at the bottom of the window that stays.
  void ShowStoreNoticeIfNeeded();
  // The app is paused while the window has no focus or is minimised.
  void TellAppPaused();
  // The screen settings the game chose (the splash keeps the screen awake and asks for portrait).
  void ApplyScreenSettings();
  // Pauses a match under way (a focus loss, a minimise).
  void PauseMatch(const char* why);

  GameSession& session_;
  engine::Window& window_;
  Options options_;
  engine::WindowTarget target_;
  engine::Renderer* renderer_ = nullptr;
  std::unique_ptr<Autoplayer> autoplayer_;
  engine::InputFrame autoplayerFinger_;
  RunWatcher watcher_;
  double inFrames_ = 0.0;
  engine::RunLoop loop_;
  std::optional<Clock::time_point> resultAt_;
  std::optional<double> lastPosition_;
  bool done_ = false;
  bool storeNoticeShown_ = false;
  bool playerShot_ = false;  // an F12 picture is on its way
  bool focused_ = true;
  bool minimized_ = false;
  std::optional<bool> screenKeptAwake_;
  WindowGameSamples samples_;
};

}  // namespace app
