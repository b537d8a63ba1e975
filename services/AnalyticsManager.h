// The analytics service: nothing is sent anywhere yet, so both operations do nothing.
#pragma once

#include "services/IAnalytics.h"
#include "services/Service.h"

class AnalyticsManager : public Service, public IAnalytics {
 public:
  void Initialize() override {}
  void LogEvent(const std::string& /*eventId*/) override {}
};
