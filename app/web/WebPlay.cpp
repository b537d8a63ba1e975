#include "app/web/WebPlay.h"

#include <emscripten.h>

#include <chrono>

#include "engine/audio/sdl/SoundOutput.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "players/PaddleController.h"
#include "scene/panels/PanelParts.h"
#include "scene/ScreenNames.h"
#include "scene/session/SongFinder.h"
#include "scene/Palette.h"

namespace app {

namespace {

engine::WindowOptions CanvasOptions() {
  engine::WindowOptions options;
  options.vsync = true;  // the browser's animation frames pace the game
  return options;
}

bool ManualClock(const WebPageRequest& request) { return request.autoplay && !request.realtime; }

}  // namespace

WebPlay* WebPlay::live_ = nullptr;

WebPlay::WebPlay(const WebPageRequest& request, SessionOptions options)
    : window_(CanvasOptions()),
      session_([&] {
        // On the manual clock the virtual output keeps the song to the game's time, silently.
        options.audioDevice = ManualClock(request) ? nullptr : &engine::SoundOutput::Open;
        options.seed = request.seed;
        return std::move(options);
      }()),
      manualClock_(ManualClock(request)) {}

bool WebPlay::Start(const WebPageRequest& request, SessionOptions options) {
  // Lives as long as the page: the browser calls Frame for every animation frame.
  auto* play = new WebPlay(request, std::move(options));
  std::string error;
  if (!play->window_.isOpen()) error = "no canvas to draw on: " + play->window_.error();
  if (error.empty() && !play->session_.Load(&error)) error = "the game did not load: " + error;
  if (error.empty()) {
    if (request.song.empty()) {
      play->session_.StartAtLaunch();  // the splash, then the song list
    } else {
      const auto found = SongFinder::Find(play->session_.gameConfig(), request.song);
      if (!found)
        error = found.error;
      else
        play->session_.Start(found.song, &error);
    }
  }
  if (!error.empty()) {
    WebPage::PublishError(error);
    return false;
  }
  WindowGameOptions game;
  game.player.autoplay = request.autoplay;  // the seed is the session's, the page's
  if (play->manualClock_) game.manualFrameSeconds = kManualFrameSeconds;
  play->game_ = std::make_unique<WindowGame>(play->session_, play->window_, game);
  live_ = play;
  emscripten_set_main_loop_arg(&WebPlay::Frame, play, 0, false);
  return true;
}

void WebPlay::PageHidden(bool hidden) {
  if (live_) live_->game_->OnMinimizedChanged(hidden);
}

void WebPlay::Frame(void* self) {
  auto* play = static_cast<WebPlay*>(self);
  play->AddTapPrompt();
  const auto start = std::chrono::steady_clock::now();
  do {
    play->game_->Step();
    play->PublishProgress();
  } while (play->manualClock_ &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < kManualSliceWallSeconds);
}

void WebPlay::PublishProgress() {
  // Where the paddle stands, for a page that checks that a finger steers it.
  if (const auto* paddle = session_.scene().FindOne<PaddleController>())
    EM_ASM({ window.rallyBeatPaddle = {x : $0}; }, paddle->transform().localPosition().x);
  // The report is built (the stored record read, the flights copied) only when it is handed over.
  const auto& screens = game_->screensShown();
  if (screens.size() != screensPublished_ || game_->catalogSize() != catalogPublished_) {
    screensPublished_ = screens.size();
    catalogPublished_ = game_->catalogSize();
    WebPage::PublishReport(game_->report());
  }
  const bool onResult = !screens.empty() && screens.back() == ScreenNames::kResult;
  if (onResult && !resultPublished_ && game_->endReason() == RunReport::EndReason::completed) {
    resultPublished_ = true;
    WebPage::PublishReport(game_->report());
  }
  if (!onResult) resultPublished_ = false;
}

}  // namespace app

// app/web/page.js calls this as the page is hidden or shown: a hidden page gets no animation
// frames, so the window's own events would only be read once it shows again.
extern "C" EMSCRIPTEN_KEEPALIVE void rallybeat_page_hidden(int hidden) { app::WebPlay::PageHidden(hidden != 0); }

namespace app {

void WebPlay::AddTapPrompt() {
  engine::GameObject* splash = session_.scene().FindObject(std::string(ScreenNames::kSplash));
  if (!splash) {
    promptAdded_ = false;
    return;
  }
  if (promptAdded_) return;
  promptAdded_ = true;
  PanelParts::Text(session_.scene(), "splashTapPrompt", *splash, {0.5f, 0.7f}, engine::Vec2(0.0f), {520.0f, 50.0f},
                   "Tap to start", 30, Palette::kGold);
}

}  // namespace app
