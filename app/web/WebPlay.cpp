#include "app/web/WebPlay.h"

#include <emscripten.h>

#include "engine/audio/sdl/SoundOutput.h"
#include "scene/session/SongFinder.h"

namespace app {

namespace {

engine::WindowOptions CanvasOptions() {
  engine::WindowOptions options;
  options.vsync = true;  // the browser's animation frames pace the game
  return options;
}

}  // namespace

WebPlay::WebPlay(const WebPageRequest& request, SessionOptions options)
    : window_(CanvasOptions()), session_([&] {
        options.audioDevice = &engine::SoundOutput::Open;
        options.seed = request.seed;
        return std::move(options);
      }()) {}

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
      if (!found) error = found.error;
      else play->session_.Start(found.song, &error);
    }
  }
  if (!error.empty()) {
    WebPage::PublishError(error);
    return false;
  }
  WindowGameOptions game;
  game.autoplay = request.autoplay;
  game.seed = request.seed;
  play->game_ = std::make_unique<WindowGame>(play->session_, play->window_, game);
  emscripten_set_main_loop_arg(&WebPlay::Frame, play, 0, false);
  return true;
}

void WebPlay::Frame(void* self) {
  auto* play = static_cast<WebPlay*>(self);
  play->game_->Step();
  play->PublishProgress();
}

void WebPlay::PublishProgress() {
  const RunReport report = game_->report();
  if (report.screens.size() != screensPublished_) {
    screensPublished_ = report.screens.size();
    WebPage::PublishReport(report);
  }
  const bool onResult = !report.screens.empty() && report.screens.back() == "result";
  if (onResult && !resultPublished_ && report.endReason == RunReport::EndReason::completed) {
    resultPublished_ = true;
    WebPage::PublishReport(report);
  }
  if (!onResult) resultPublished_ = false;
}

}  // namespace app
