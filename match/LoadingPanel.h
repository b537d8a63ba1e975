// The loading overlay: hides itself when the hub asks the loading screen to go. Main thread only.
#pragma once

#include "engine/core/Component.h"

class LoadingPanel : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void HideLoadingScreen();
};
