/*
 * Loads one autoplayed run and steps it from the browser's main loop until it ends. Start
 * allocates the object and hands its pointer to Emscripten, Slice gets it back and steps the run,
 * and Finish stops the loop before publishing the report.
 */
#include "app/web/WebHeadless.h"

#include <emscripten.h>

#include <chrono>

namespace app {

namespace {
constexpr const char* kScreenshotFile = "/tmp/rallybeat-screen.png";
}

WebHeadless::WebHeadless(const WebPageRequest& request, HeadlessRunOptions options)
    : request_(request), run_(std::move(options)) {}

bool WebHeadless::Start(const WebPageRequest& request, HeadlessRunOptions options) {
  options.song = request.song;
  options.player.autoplay = true;
  options.seed = request.seed;
  options.audioDevice = nullptr;  // the virtual output, on the manual clock
  // Lives as long as the page: the browser calls Slice until the run is over.
  auto* headless = new WebHeadless(request, std::move(options));
  std::string error;
  if (!headless->run_.Load(&error)) {
    WebPage::PublishError(error);
    delete headless;
    return false;
  }
  if (!request.screen.empty()) {
    // A failed picture does not stop the run: the error is published, and Start goes on to return
    // true.
    if (!headless->run_.ScreenshotAtScreen(request.screen, kScreenshotFile, &error)) {
      WebPage::PublishError(error);
    } else {
      WebPage::PublishScreenshot(kScreenshotFile);
    }
  }
  emscripten_set_main_loop_arg(&WebHeadless::Slice, headless, 0, false);
  return true;
}

void WebHeadless::Slice(void* self) {
  auto* headless = static_cast<WebHeadless*>(self);
  const auto start = std::chrono::steady_clock::now();
  // The clock is read only between steps, so a slice can overrun its limit by the length of its
  // last step.
  while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < kSliceWallSeconds) {
    if (!headless->run_.Step()) {
      headless->Finish();
      return;
    }
  }
}

void WebHeadless::Finish() {
  emscripten_cancel_main_loop();
  WebPage::PublishReport(run_.report());
}

}  // namespace app
