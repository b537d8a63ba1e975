// The song suggestions of the result screen: each of its panels shows a song drawn at random
// from the game configuration (repeats, the song just played and locked songs included).
// Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "music/SongData.h"

class GameConfig;
class SongPanel;

class NextSongsSetup : public engine::Component {
 public:
  GameConfig* gameConfig = nullptr;
  // Set by the scene.
  std::vector<SongPanel*> panels;

  void Inject(engine::Injector& in) override;
  void OnStart() override;
  void SetupNewSongs();
  Halvex::SongDataRef GetRandomSongData();
};
