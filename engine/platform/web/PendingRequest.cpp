#include "engine/platform/PendingRequest.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "engine/base/Assert.h"

// In a browser an HTTP GET is the page's fetch: it runs beside the game's single thread and
// ends in a callback on it, between two frames. The page's own origin rules apply (a server of
// another origin must allow it).
namespace engine {

namespace {

// The fetch holds a reference to the request's state until it ends, whoever drops the request
// meanwhile, and the parts of it that it fills in.
struct Transfer {
  std::shared_ptr<void> keep;
  const std::string* url;
  WebResult* result;
  std::atomic<bool>* done;
  std::atomic<int>* running;
};

void Finish(emscripten_fetch_t* fetch, bool answered) {
  auto* transfer = static_cast<Transfer*>(fetch->userData);
  WebResult& result = *transfer->result;
  result.statusCode = answered ? fetch->status : 0;
  if (fetch->data && fetch->numBytes > 0) result.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
  result.success = answered && fetch->status >= 200 && fetch->status < 300;
  if (!result.success)
    result.error = fetch->status > 0 ? "HTTP " + std::to_string(fetch->status) + " from " + *transfer->url
                                     : "no answer from " + *transfer->url + " (offline, refused or timed out)";
  transfer->done->store(true, std::memory_order_release);
  emscripten_fetch_close(fetch);
  --*transfer->running;
  delete transfer;
}

void Succeeded(emscripten_fetch_t* fetch) { Finish(fetch, true); }
void Failed(emscripten_fetch_t* fetch) { Finish(fetch, fetch->status > 0); }

}  // namespace

std::shared_ptr<PendingRequest> PendingRequest::Start(const std::string& url, double timeoutSeconds) {
  RB_ASSERT(std::isfinite(timeoutSeconds) && timeoutSeconds > 0.0, "a web request needs a positive timeout");
  auto state = std::make_shared<State>();
  state->url = url;
  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::copy_n("GET", 4, attributes.requestMethod);
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.timeoutMSecs = static_cast<unsigned long>(std::max(1L, std::lround(timeoutSeconds * 1000.0)));
  attributes.onsuccess = &Succeeded;
  attributes.onerror = &Failed;
  attributes.userData = new Transfer{state, &state->url, &state->result, &state->done, &running_};
  ++running_;
  emscripten_fetch(&attributes, url.c_str());
  return std::make_shared<PendingRequest>(Key{}, std::move(state));
}

}  // namespace engine
