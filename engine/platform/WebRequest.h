// The two kinds of request the game makes: reading a small local file (by path or file:// URL,
// blocking, for assets shipped next to the game) and an HTTP GET that runs off the main thread.
// Both report through WebResult and never abort on bad input.
//
// Threading: ReadLocal may be called from any thread. Get is called on the main thread; its
// transfer runs on a worker thread of its own (see PendingRequest), so the frame never waits
// for the network.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/PendingRequest.h"
#include "engine/platform/WebResult.h"

namespace engine {

class WebRequest {
 public:
  // Reads a whole file: "assets/ids.json", "/abs/ids.json", "file:///abs/ids.json" or
  // "file://localhost/abs/ids.json" (a URL's %XX escapes are decoded, a plain path is taken as
  // it is). A missing or unreadable file is an error result naming it, and a warning.
  static WebResult ReadLocal(const std::string& pathOrFileUrl);

  // Starts a GET of an http:// or https:// URL, giving up after `timeoutSeconds` (for the
  // connection and for the whole transfer). Any other URL is an error result at once, without
  // touching the network. Redirects are not followed: a 3xx comes back as it is.
  static std::shared_ptr<PendingRequest> Get(const std::string& url, double timeoutSeconds);

  // Whether Get would send this URL out (its scheme is http or https, in any letter case).
  static bool IsWebUrl(const std::string& url);
};

}  // namespace engine
