/*
 * Turns the progress of the run into stars, shows them, and then decides whether they are stored.
 * OnCreate has to find the stars view and the rhythm manager before OnGameEndEvent can run.
 * Without a current song, or with audio too short for its onsets, the event stops after the header
 * and stars are shown.
 */
#include "match/EndGameScreen.h"

#include <string>

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/base/Log.h"
#include "engine/ui/UIText.h"
#include "music/RhythmizationManager.h"
#include "music/SongLoader.h"
#include "progress/CustomUserData.h"
#include "progress/StarRule.h"
#include "progress/StarsController.h"
#include "services/AssetJson.h"
#include "services/GlobalInfos.h"

namespace {

std::string ReasonName(EndReason reason) { return reason == EndReason::completed ? "completed" : "failed"; }

}  // namespace

void EndGameScreen::OnCreate() {
  starsController = gameObject().GetComponentInChildren<StarsController>(true);
  rhythmizationManager = scene().FindOne<Halvex::RhythmizationManager>();
  const std::string where = " on '" + gameObject().name() + "'";
  RB_ASSERT(starsController != nullptr, "EndGameScreen.starsController: no StarsController below" + where);
  RB_ASSERT(rhythmizationManager != nullptr, "EndGameScreen.rhythmizationManager: none in the scene" + where);
}

void EndGameScreen::OnGameEndEvent(const EndGameData& data) {
  RB_ASSERT(headerText != nullptr, "EndGameScreen.headerText not set on '" + gameObject().name() + "'");
  // Asked of the manager, not taken from data.percentageOfCompletion: the menu's "no thanks" path
  // sends 0 there, and the stars must still reflect what was reached.
  const float progress = rhythmizationManager->GetProgress();
  engine::Log::Info("END GAME");
  engine::Log::Info("END REASON: " + ReasonName(data.reason));
  engine::Log::Info("% COMPLETED: " + AssetJson::NumberText(progress));
  headerText->SetText(kTryAgainHeader);
  const int stars = StarRule::StarsForProgress(progress);
  if (stars == 3) headerText->SetText(kGoodHeader);
  starsController->UpdateStarsView(stars);
  // Emptied first, so the early returns below leave no text of an earlier result.
  if (bestText) bestText->SetText("");
  if (!GlobalInfos::currentSongData) {
    // Only a song started in place (the start button on a fresh launch) has no current song:
    // there is no title to store the stars under.
    engine::Log::Warning("RESULT: no current song, the " + std::to_string(stars) + " stars are not stored");
    return;
  }
  const std::string& title = GlobalInfos::currentSongData->title;
  // Audio that ended before the onsets did was silence the rally played to: no result of it.
  const auto& onsets = GlobalInfos::currentSongData->onsets;
  // back() counts as the latest onset, so the list has to be in time order. musicLength is written
  // when the match starts and is 0 without a clip; then an onset later than the tolerance is
  // enough to keep the stars from being stored.
  if (!onsets.empty() && onsets.back().timestamp > GlobalInfos::musicLength + SongLoader::kEndTolerance) {
    engine::Log::Warning("RESULT: the audio of '" + title + "' ends at " +
                         AssetJson::NumberText(GlobalInfos::musicLength) + " s, before its onsets do (the last at " +
                         AssetJson::NumberText(onsets.back().timestamp) + " s): the " + std::to_string(stars) +
                         " stars are not stored");
    return;
  }
  // Read before the save, so the run is compared with earlier records and not with itself.
  const int bestBefore = CustomUserData::GetBestSongPrefs(title).stars;
  CustomUserData::SaveSongInfo(title, stars);
  ShowBest(stars, bestBefore);
  engine::Log::Info("SHOW ME STARS: " + std::to_string(CustomUserData::GetSavedSongPrefs(title).stars));
  engine::Log::Info(std::to_string(stars));
}

// A tie is not a new best: 3 stars against 2 give "NEW BEST!", 2 against 2 give "BEST: 2 STARS",
// and 0 against 0 leave the text empty.
void EndGameScreen::ShowBest(int stars, int bestBefore) {
  if (!bestText) return;
  if (stars > bestBefore) {
    bestText->SetText(kNewBest);
  } else if (bestBefore > 0) {
    bestText->SetText("BEST: " + std::to_string(bestBefore) + (bestBefore == 1 ? " STAR" : " STARS"));
  }
}
