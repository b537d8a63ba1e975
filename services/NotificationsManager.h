// A scene component with no behaviour yet: when it first becomes active it does nothing.
#pragma once

#include "engine/core/Component.h"

class NotificationsManager : public engine::Component {
 public:
  void OnStart() override {}
};
