/*
 * Fills a fixed set of panels with random songs when the component starts, and again whenever
 * SetupNewSongs is called. Each panel gets its own draw, and both the panels and a non-empty song
 * list must be in place first.
 */
#include "progress/NextSongsSetup.h"

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/di/Injector.h"
#include "music/GameConfig.h"
#include "progress/SongPanel.h"

void NextSongsSetup::Inject(engine::Injector& in) { in.Optional(gameConfig, "gameConfig"); }

void NextSongsSetup::OnStart() { SetupNewSongs(); }

void NextSongsSetup::SetupNewSongs() {
  for (SongPanel* panel : panels) {
    RB_ASSERT(panel != nullptr, "NextSongsSetup.panels on '" + gameObject().name() + "' has an empty entry");
    panel->UpdateMyInfo(GetRandomSongData());
  }
}

Halvex::SongDataRef NextSongsSetup::GetRandomSongData() {
  RB_ASSERT(gameConfig != nullptr && !gameConfig->songsList.empty(),
            "NextSongsSetup on '" + gameObject().name() + "' needs a game configuration with songs");
  // With 5 songs the call is Range(0, 5); the index stays valid because 5 itself is not drawn.
  const auto count = static_cast<int>(gameConfig->songsList.size());
  return gameConfig->songsList[static_cast<std::size_t>(engine().random().Range(0, count))];
}
