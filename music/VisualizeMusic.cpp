/*
 * Checks the wiring once at start, then turns each frame's band values into height targets for the
 * tween system.
 */
#include "music/VisualizeMusic.h"

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "music/MusicRealTimeAnalyzer.h"

void VisualizeMusic::OnStart() {
  RB_ASSERT(musicRealTimeAnalyzer != nullptr && cubes.size() <= MusicRealTimeAnalyzer::kBands,
            "VisualizeMusic on '" + gameObject().name() + "' needs an analyzer and at most eight cubes");
}

void VisualizeMusic::OnFrame() {
  auto& tweens = *engine().GetSystem<engine::TweenSystem>();
  // Cube i takes band i, kept in range by the size check in OnStart; a value of 0.5 aims at height
  // 4.
  for (std::size_t i = 0; i < cubes.size(); ++i)
    tweens.ScaleAxisTo(*cubes[i], engine::TweenSystem::Axis::Y, musicRealTimeAnalyzer->freqBand[i] * kHeightPerValue,
                       kTweenSeconds);
}
