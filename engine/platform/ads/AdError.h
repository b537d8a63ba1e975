// Why an ad could not be loaded or shown: handed to the load-failed and show-failed listeners.
// A plain value.
#pragma once

#include <string>

namespace engine {

struct AdError {
  // Codes of our ad layer; a listener may show them, nothing branches on them.
  static constexpr int kNotInitialized = 501;
  static constexpr int kNoFill = 509;
  static constexpr int kNotReady = 520;
  static constexpr int kAlreadyShowing = 521;
  static constexpr int kShowFailed = 526;

  int code = 0;
  std::string description;
};

}  // namespace engine
