/*
 * Presses and releases pass the IgnoresTouch filter and end in Hold, which switches the overlay,
 * the time scale and the music together. ShowTutorial and HideTutorial skip that filter when
 * called directly.
 */
#include "match/TutorialManager.h"

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Injector.h"
#include "engine/time/Time.h"
#include "match/GameStateManager.h"
#include "music/MusicManager.h"
#include "music/RhythmizationManager.h"
#include "progress/CustomUserData.h"

namespace Halvex {

namespace {

bool TutorialFlagStored() { return CustomUserData::TutorialCompleted() != 0; }

}  // namespace

void TutorialManager::OnCreate() {
  musicManager = scene().FindFirst<MusicManager>();
  RB_ASSERT(musicManager != nullptr,
            "TutorialManager.musicManager: no active MusicManager in the scene, on '" + gameObject().name() + "'");
  tutComplete = TutorialFlagStored();
}

void TutorialManager::Inject(engine::Injector& in) { in.Required(rhytmizationManager, "rhytmizationManager"); }

void TutorialManager::ShowTutorial() { Hold(true); }

void TutorialManager::HideTutorial() { Hold(false); }

void TutorialManager::Hold(bool hold) {
  RB_ASSERT(tutCanvas != nullptr, "TutorialManager.tutCanvas not set on '" + gameObject().name() + "'");
  adShowed = hold;
  tutCanvas->SetActive(hold);
  // Releasing sets the scale to 1, whatever it was before the hold.
  time().SetTimeScale(hold ? 0.0 : 1.0);
  if (hold)
    musicManager->PauseMusic();
  else
    musicManager->UnpauseMusic();
}

bool TutorialManager::IgnoresTouch() const {
  // With the flag stored, a hold raised through ShowTutorial can still be lifted by a press, since
  // adShowed is true; the release after it is then ignored and the game runs on.
  if (TutorialFlagStored() && !adShowed) return true;
  return GameStateManager::die || GameStateManager::finish;
}

void TutorialManager::OnButtonDown() {
  if (!IgnoresTouch()) HideTutorial();
}

void TutorialManager::OnButtonUp() {
  if (!IgnoresTouch()) ShowTutorial();
}

}  // namespace Halvex
