/*
 * The analyzer and band are checked once, at start; each frame then rewrites the y scale alone,
 * keeping x and z.
 */
#include "music/CubeParent.h"

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "music/MusicRealTimeAnalyzer.h"

void CubeParent::OnStart() {
  RB_ASSERT(musicRealTimeAnalyzer != nullptr && band >= 0 && band < MusicRealTimeAnalyzer::kBands,
            "CubeParent on '" + gameObject().name() + "' needs an analyzer and a band from 0 to 7");
}

void CubeParent::OnFrame() {
  const auto i = static_cast<std::size_t>(band);
  const float value = useBuffer ? musicRealTimeAnalyzer->bandBuffer[i] : musicRealTimeAnalyzer->freqBand[i];
  engine::Vec3 scale = transform().localScale();
  // With scaleMultiplier 10 and startScale 1, a value of 0.5 gives height 6, and silence gives 1.
  scale.y = value * scaleMultiplier + startScale;
  transform().SetLocalScale(scale);
}
