/*
 * Turns the program's arguments into a request and hands results to the page's script as
 * properties of window. Strings cross into JavaScript as pointers that UTF8ToString copies during
 * the call, so they need not outlive it.
 */
#include "app/web/WebPage.h"

#include <emscripten.h>

#include <iostream>
#include <string_view>

#include "scene/run/RunReport.h"

namespace app {

WebPageRequest WebPage::Read(int argc, char** argv) {
  WebPageRequest request;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A value option that comes last matches no branch and leaves its field at the default.
    const bool hasValue = i + 1 < argc;
    if (arg == "--autoplay") {
      request.autoplay = true;
    } else if (arg == "--realtime") {
      request.realtime = true;
    } else if (arg == "--song" && hasValue) {
      request.song = argv[++i];
    } else if (arg == "--screen" && hasValue) {
      request.screen = argv[++i];
    } else if (arg == "--seed" && hasValue) {
      // Text without a leading number gives seed 0, not the default 1.
      request.seed = std::strtoull(argv[++i], nullptr, 10);
    }
  }
  return request;
}

void WebPage::PublishReport(const RunReport& report) {
  const std::string json = report.ToJson().dump();
  std::cout << "RALLYBEAT REPORT " << json << std::endl;
  EM_ASM({ window.rallyBeatReport = JSON.parse(UTF8ToString($0)); }, json.c_str());
}

void WebPage::PublishScreenshot(const std::string& path) {
  // Each byte becomes one call argument, so chunks of 32768 keep within the engine's argument
  // limit; 70000 bytes take three.
  EM_ASM(
      {
        const bytes = FS.readFile(UTF8ToString($0));
        let text = "";
        for (let i = 0; i < bytes.length; i += 0x8000)
          text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        window.rallyBeatScreenshot = "data:image/png;base64," + btoa(text);
      },
      path.c_str());
}

void WebPage::PublishError(const std::string& error) {
  std::cerr << "RALLYBEAT ERROR " << error << std::endl;
  EM_ASM({ window.rallyBeatError = UTF8ToString($0); }, error.c_str());
}

}  // namespace app
