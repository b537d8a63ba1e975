// Stretches its object's height with one band of the live spectrum (or that band's peak
// buffer): y scale = value x scaleMultiplier + startScale, every frame. Main thread only.
#pragma once

#include "engine/core/Component.h"

class MusicRealTimeAnalyzer;

class CubeParent : public engine::Component {
 public:
  int band = 0;
  float startScale = 1.0f;
  float scaleMultiplier = 1.0f;
  MusicRealTimeAnalyzer* musicRealTimeAnalyzer = nullptr;
  bool useBuffer = false;

  void OnStart() override;
  void OnFrame() override;
};
