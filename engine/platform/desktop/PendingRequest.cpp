/*
 * Runs each HTTP GET with libcurl on its own detached worker thread. Start checks the timeout,
 * sets up the library and shares a State with the worker, which writes the result and then sets
 * done; the returned PendingRequest holds the same State. Setting abandoned makes the transfer
 * stop at its next progress call. When no worker can be started, the failure comes back through
 * Completed.
 */
#include "engine/platform/PendingRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/base/Assert.h"

namespace engine {

namespace {

// The transfer library's global set-up is not safe to race, so it runs once, before any worker.
CURLcode GlobalInit() {
  static std::once_flag once;
  static CURLcode code = CURLE_OK;
  std::call_once(once, [] { code = curl_global_init(CURL_GLOBAL_DEFAULT); });
  return code;
}

struct EasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

// libcurl may call this many times for one response; returning fewer bytes than it handed over
// would abort the transfer.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

// Called by the transfer about once a second even while idle; a non-zero answer aborts it.
int CheckAbandoned(void* abandoned, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Relaxed order is enough, as the flag stands alone and no other data is read on the strength of
  // it.
  return static_cast<const std::atomic<bool>*>(abandoned)->load(std::memory_order_relaxed) ? 1 : 0;
}

WebResult Transfer(const std::string& url, long timeoutMs, std::atomic<bool>& abandoned) {
  WebResult result;
  EasyHandle curl(curl_easy_init());
  if (!curl) {
    result.error = "cannot start a transfer for " + url;
    return result;
  }
  char message[CURL_ERROR_SIZE] = {};
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  // Defence in depth behind WebRequest's own check: nothing but HTTP(S) goes out.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // Signals are process-wide; timeouts must not use them from a worker thread.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &result.body);
  // libcurl calls the progress function only while this is 0; otherwise an abandoned transfer
  // would run to its end or its timeout.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CheckAbandoned);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &abandoned);

  const CURLcode code = curl_easy_perform(h);
  if (code != CURLE_OK) {
    // The buffer starts zeroed, so an empty one means there is no detail and the general text for
    // the code is used.
    result.error = message[0] != '\0' ? std::string(message) : std::string(curl_easy_strerror(code));
    result.error += " (" + url + ")";
    // Part of the body may have arrived before the failure.
    result.body.clear();
    return result;
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  result.statusCode = static_cast<int>(status);
  result.success = status >= 200 && status < 300;
  if (!result.success) result.error = "HTTP " + std::to_string(status) + " from " + url;
  return result;
}

}  // namespace

std::shared_ptr<PendingRequest> PendingRequest::Start(const std::string& url, double timeoutSeconds) {
  RB_ASSERT(std::isfinite(timeoutSeconds) && timeoutSeconds > 0.0, "a web request needs a positive timeout");
  if (GlobalInit() != CURLE_OK) {
    WebResult failed;
    failed.error = "the transfer library failed to start; cannot fetch " + url;
    return Completed(url, std::move(failed));
  }
  // 0.0004 s rounds to 0 ms, which libcurl takes as no time limit for the transfer, so at least 1
  // ms is passed.
  const long timeoutMs = std::max(1L, std::lround(timeoutSeconds * 1000.0));
  auto state = std::make_shared<State>();
  state->url = url;
  // Counted before the thread exists, so a quick worker cannot decrement first; the catch takes it
  // back when no thread started.
  ++running_;
  try {
    // The captured pointer keeps State alive if the caller drops the request before the worker
    // ends.
    std::thread([state, timeoutMs] {
      state->result = Transfer(state->url, timeoutMs, state->abandoned);
      // Stored after the result and with release order, so a reader that sees done through an
      // acquire load also sees the whole result.
      state->done.store(true, std::memory_order_release);
      --running_;
    }).detach();
  } catch (const std::system_error& e) {
    --running_;
    WebResult failed;
    failed.error = std::string("cannot start a worker thread for ") + url + ": " + e.what();
    return Completed(url, std::move(failed));
  }
  return std::make_shared<PendingRequest>(Key{}, std::move(state));
}

}  // namespace engine
