#include "progress/SongPanel.h"

#include "engine/base/Assert.h"
#include "engine/core/CopyMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/WeakRef.h"
#include "engine/di/Injector.h"
#include "engine/base/Log.h"
#include "engine/ui/UIText.h"
#include "match/GameController.h"
#include "match/GameStateManager.h"
#include "progress/CustomUserData.h"
#include "progress/StarsController.h"
#include "services/Ads.h"
#include "services/GlobalInfos.h"

void SongPanel::OnCreate() {
  starsController = gameObject().GetComponentInChildren<StarsController>(true);
  RB_ASSERT(starsController != nullptr,
            "SongPanel.starsController: no StarsController below '" + gameObject().name() + "'");
}

void SongPanel::Inject(engine::Injector& in) {
  // Optional here: a game run without an ad service still shows its suggestion panels (their
  // ad control then plays the song directly), and OnStart looks the service up again anyway.
  in.Optional(adsProvider, "adsProvider");
  in.Optional(gameStateManager, "gameStateManager");
}

void SongPanel::OnStart() {
  // Copies made at run time get no injection: look both up, over whatever was injected.
  gameStateManager = scene().FindOne<Halvex::GameStateManager>();
  const auto* controller = scene().FindOne<GameController>();
  adsProvider = controller ? controller->adsProvider : nullptr;
}

void SongPanel::RemapCopiedReferences(const engine::CopyMap& map) {
  map.Remap(songTitle);
  map.Remap(starsController);
}

void SongPanel::UpdateMyInfo(Halvex::SongDataRef newData) {
  RB_ASSERT(newData != nullptr, "SongPanel.UpdateMyInfo without a song on '" + gameObject().name() + "'");
  songData = std::move(newData);
  const std::string& title = songData->title;
  // A song unlocked by its asset gets its record (the single unlock test from then on); its
  // stars are stored again unchanged.
  if (songData->isUnlocked) CustomUserData::SaveSongInfo(title, CustomUserData::GetSavedSongPrefs(title).stars);
  // The panel shows the song's best stars, not its latest: a worse run keeps what was earned.
  savedSongInfo = CustomUserData::GetBestSongPrefs(title);
  starsController->UpdateStarsView(savedSongInfo.stars);
  RB_ASSERT(songTitle != nullptr, "SongPanel.songTitle not set on '" + gameObject().name() + "'");
  songTitle->SetText(title);
}

void SongPanel::PlayClicked() {
  engine::Log::Info("PLAY CLICK");
  GlobalInfos::currentSongData = songData;
  RB_ASSERT(gameStateManager != nullptr, "SongPanel on '" + gameObject().name() + "' found no GameStateManager");
  gameStateManager->GameReset();
}

void SongPanel::AdsClicked() {
  if (!adsProvider) {
    PlayClicked();
    return;
  }
  GlobalInfos::currentSongData = songData;
  // The reward may come after this scene is gone (an ad outlives a reload): then it does nothing.
  adsProvider->ShowRewardedAdIfAble([self = engine::WeakRef<SongPanel>(this)] {
    if (self) self->AdsClickedEvent();
  });
}

void SongPanel::AdsClickedEvent() {
  engine::Log::Info("AD CLICK");
  const std::string& title = songData->title;
  CustomUserData::SaveSongInfo(title, CustomUserData::GetSavedSongPrefs(title).stars);
  gameStateManager->GameReset();
}
