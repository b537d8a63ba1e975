// The owner's half of a request, the same on every platform; each platform's folder holds how
// a transfer starts and runs (a curl worker thread, the browser's fetch).
#include "engine/platform/PendingRequest.h"

#include <utility>

#include "engine/base/Assert.h"

namespace engine {

std::atomic<int> PendingRequest::running_{0};

PendingRequest::PendingRequest(Key, std::shared_ptr<State> state) : state_(std::move(state)) {}

// Does not wait for the worker, which holds its own reference to the state.
PendingRequest::~PendingRequest() { state_->abandoned.store(true, std::memory_order_relaxed); }

bool PendingRequest::Done() const { return state_->done.load(std::memory_order_acquire); }

const WebResult& PendingRequest::result() const {
  RB_ASSERT(Done(), "a request's result was read before it was over");
  return state_->result;
}

const std::string& PendingRequest::url() const { return state_->url; }

detail::WaitAwaiter PendingRequest::Wait() const {
  // Captures the state, not this, so the condition stays valid if the request is dropped during
  // the wait.
  return WaitUntil([state = state_] { return state->done.load(std::memory_order_acquire); });
}

int PendingRequest::WorkersRunning() { return running_.load(); }

std::shared_ptr<PendingRequest> PendingRequest::Completed(const std::string& url, WebResult result) {
  auto state = std::make_shared<State>();
  state->url = url;
  state->result = std::move(result);
  state->done.store(true, std::memory_order_release);
  return std::make_shared<PendingRequest>(Key{}, std::move(state));
}

}  // namespace engine
