/*
 * Waits for one web request inside a coroutine; the callback is taken by value so the coroutine
 * still owns it after the wait.
 */
#include "services/CustomEventListener.h"

#include "engine/platform/WebRequest.h"

namespace Zephra::Framework {

engine::Routine CustomEventListener::CheckInternetConnection(std::function<void(bool)> action) {
  const auto request = engine::WebRequest::Get(settings_.probeAddress, settings_.timeoutSeconds);
  co_await request->Wait();
  action(request->result().success);
}

}  // namespace Zephra::Framework
