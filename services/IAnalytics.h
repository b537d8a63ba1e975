// The analytics service as the game calls it.
#pragma once

#include <string>

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void Initialize() = 0;
  virtual void LogEvent(const std::string& eventId) = 0;
};
