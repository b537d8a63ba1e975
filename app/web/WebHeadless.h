// A run the page plays by itself, as a headless run does on the desktop: the manual clock, the
// virtual audio output and the autoplayer, as fast as the browser lets it. Its frames run in
// slices between the browser's animation frames, so the page stays alive; at the end the report
// goes to the page (see WebPage), and a screen asked for is pictured first.
#pragma once

#include <memory>

#include "app/web/WebPage.h"
#include "scene/run/HeadlessRun.h"

namespace app {

class WebHeadless {
 public:
  // Game time played per slice at most, and the wall time a slice may take.
  static constexpr double kSliceWallSeconds = 0.025;

  // Loads the run and hands its frames to the browser's frame loop; false (with the error on the
  // page) when it cannot load.
  static bool Start(const WebPageRequest& request, HeadlessRunOptions options);

 private:
  WebHeadless(const WebPageRequest& request, HeadlessRunOptions options);
  static void Slice(void* self);
  void Finish();

  WebPageRequest request_;
  HeadlessRun run_;
};

}  // namespace app
