// The in-match progress bar: a filled image whose fill amount is the song progress published
// once per ball flight. Empty from the moment it is enabled until the first flight reports.
// Not to be confused with Halvex::GameProgress, the star tracker (progress/StarTracker.h).
// Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class UIImage;
}

class GameProgress : public engine::Component {
 public:
  // The last progress value received.
  float currentProgress = 0.0f;
  // A filled image; set by the scene.
  engine::UIImage* progressBar = nullptr;

  void OnEnable() override;
  void OnDisable() override;

  void UpdateProgress(float progress);
};
