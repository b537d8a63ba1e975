// An HTTP GET in flight. WebRequest::Get starts it; the transfer runs on a worker thread of its
// own and the owner polls Done() on the main thread, typically from a routine:
//
//   auto pending = WebRequest::Get(url, 5.0);
//   co_await pending->Wait();
//   if (pending->result().success) Use(pending->result().body);
//
// Threading: the owner's side (Done, result, Wait, destruction) is main-thread use. The worker
// shares only a reference-counted state with it, so dropping the request before it is over is
// safe: the worker is told to give up and frees the state when it is done.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/platform/WebResult.h"
#include "engine/time/Routine.h"

namespace engine {

class PendingRequest {
 private:
  struct Key {
    explicit Key() = default;
  };
  // Shared by the owner and the transfer. The transfer writes `result` once, then sets `done`
  // with release order; the owner reads `result` only after seeing `done` with acquire order.
  struct State {
    std::string url;
    WebResult result;
    std::atomic<bool> done{false};
    std::atomic<bool> abandoned{false};
  };

 public:
  PendingRequest(Key, std::shared_ptr<State> state);
  // Asks the worker to abandon the transfer; it stops at its next progress check.
  ~PendingRequest();
  PendingRequest(const PendingRequest&) = delete;
  PendingRequest& operator=(const PendingRequest&) = delete;

  bool Done() const;
  // The outcome; asking before Done() is a programmer error.
  const WebResult& result() const;
  const std::string& url() const;
  // co_await inside a routine: resumes in the first later frame that finds the request over.
  detail::WaitAwaiter Wait() const;

  // Transfers still running (a worker thread each on the desktop), abandoned ones included.
  static int WorkersRunning();

 private:
  friend class WebRequest;
  static std::shared_ptr<PendingRequest> Start(const std::string& url, double timeoutSeconds);
  // A request that is over before it began (a refused URL).
  static std::shared_ptr<PendingRequest> Completed(const std::string& url, WebResult result);

  // Counted up by Start and down when a transfer ends, on whichever thread that is.
  static std::atomic<int> running_;
  std::shared_ptr<State> state_;
};

}  // namespace engine
