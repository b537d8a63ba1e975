/*
 * Moves a fill image with each published progress value while the component is enabled. Enable and
 * disable pair the subscription.
 */
#include "progress/GameProgress.h"

#include <sstream>

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/ui/UIImage.h"
#include "match/EventsProvider.h"

void GameProgress::OnEnable() {
  // Needs progressBar already set, and clears the fill and currentProgress left by an earlier
  // enable.
  UpdateProgress(0.0f);
  EventsProvider::onGameProgress.Subscribe(this, &GameProgress::UpdateProgress);
}

void GameProgress::OnDisable() { EventsProvider::onGameProgress.Unsubscribe(this, &GameProgress::UpdateProgress); }

void GameProgress::UpdateProgress(float progress) {
  RB_ASSERT(progressBar != nullptr, "GameProgress.progressBar not set on '" + gameObject().name() + "'");
  std::ostringstream line;
  line << progress;
  engine::Log::Info(line.str());
  currentProgress = progress;
  progressBar->SetFillAmount(progress);
}
