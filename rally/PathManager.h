// The court waypoints the ball flies between. Declared here so the match can be wired; the
// waypoints come with the court's own work.
#pragma once

#include "engine/core/Component.h"

class PathManager : public engine::Component {};
