// The analytics service asset the game ships with.
#pragma once

#include "services/AnalyticsManager.h"

class FirebaseAnalytics : public AnalyticsManager {};
