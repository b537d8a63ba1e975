// Eases up to eight objects' heights toward eight times their band's value: every frame each
// starts a 0.08 s y-scale tween, without stopping the one before. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class MusicRealTimeAnalyzer;

class VisualizeMusic : public engine::Component {
 public:
  static constexpr double kTweenSeconds = 0.08;
  static constexpr float kHeightPerValue = 8.0f;

  // One per band, in band order; at most eight.
  std::vector<engine::Transform*> cubes;
  MusicRealTimeAnalyzer* musicRealTimeAnalyzer = nullptr;

  void OnStart() override;
  void OnFrame() override;
};
