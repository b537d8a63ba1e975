// One song of the catalog: its title and best stored stars, a play control for an unlocked song and
// an advertisement control for a locked one. Playing makes the song the current song and
// reloads the scene, after which the menus start it; a locked song is unlocked by a rewarded
// ad (its record is written) and then played the same way. Panels are copies of a template
// made while the scene runs, so the panel looks its collaborators up itself when it first
// becomes active. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "music/SongData.h"
#include "progress/SavedSongData.h"

namespace engine {
class UIText;
}

namespace Halvex {
class GameStateManager;
}

class Ads;
class StarsController;

class SongPanel : public engine::Component {
 public:
  // Set by the scene.
  engine::UIText* songTitle = nullptr;
  Halvex::SongDataRef songData;
  SavedSongData savedSongInfo;
  StarsController* starsController = nullptr;
  Halvex::GameStateManager* gameStateManager = nullptr;
  Ads* adsProvider = nullptr;

  const Halvex::SongDataRef& GetSongData() const { return songData; }

  void OnCreate() override;
  void Inject(engine::Injector& in) override;
  void OnStart() override;
  void RemapCopiedReferences(const engine::CopyMap& map) override;

  void UpdateMyInfo(Halvex::SongDataRef newData);
  void PlayClicked();
  void AdsClicked();
  void AdsClickedEvent();
};
