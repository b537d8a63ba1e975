// rallybeat in a browser page. The page's script (page.js) has mounted the data folder on
// IndexedDB and read the page's address into the arguments before this runs; the frames then
// come from the browser's animation frames, and main returns at once.
#include <filesystem>

#include "app/web/AssetStamps.h"
#include "app/web/WebHeadless.h"
#include "app/web/WebPage.h"
#include "app/web/WebPlay.h"
#include "cli/BuildVersion.h"

// app/web/library.js: keeps the helpers SDL's Web Audio output needs.
extern "C" void rallybeat_keep_audio_helpers();

int main(int argc, char** argv) {
  rallybeat_keep_audio_helpers();
  const app::WebPageRequest request = app::WebPage::Read(argc, argv);
  HeadlessRunOptions options;
  options.assetsDir = "/assets";
  // Before the song list reads the song index: see app/web/AssetStamps.h.
  app::AssetStamps::Settle(options.assetsDir, RB_VERSION " " RB_COMMIT);
  options.dataDir = "/data";
  if (request.headless()) return app::WebHeadless::Start(request, options) ? 0 : 1;
  return app::WebPlay::Start(request, options) ? 0 : 1;
}
