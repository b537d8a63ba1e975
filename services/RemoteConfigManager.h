// A scene component with no behaviour: the place remote settings would arrive.
#pragma once

#include "engine/core/Component.h"

class RemoteConfigManager : public engine::Component {};
