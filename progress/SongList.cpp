/*
 * Builds one panel per configured song by copying a template, in the order of the list. OnStart
 * hands the configuration's songs to UpdateMySongList, which makes the copies one by one.
 */
#include "progress/SongList.h"

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Injector.h"
#include "music/GameConfig.h"
#include "progress/SongPanel.h"

void SongList::Inject(engine::Injector& in) { in.Optional(gameConfig, "gameConfig"); }

void SongList::OnStart() {
  RB_ASSERT(gameConfig != nullptr, "SongList on '" + gameObject().name() + "' has no game configuration bound");
  UpdateMySongList(gameConfig->songsList);
}

// Adds to the panels already there and removes none, so a second call with the same songs lists
// them twice.
void SongList::UpdateMySongList(const std::vector<Halvex::SongDataRef>& newSongDatas) {
  for (const auto& song : newSongDatas) CreateNewSongPanel(song);
}

void SongList::CreateNewSongPanel(Halvex::SongDataRef dat) {
  RB_ASSERT(songPanel && scollPanel, "SongList on '" + gameObject().name() + "' needs its panel template and content");
  engine::GameObject& panel = scene().Instantiate(*songPanel, scollPanel);
  // The template stays hidden; its copies show, enabled before they get their song.
  panel.SetActive(true);
  auto* songPanelComponent = panel.GetComponent<SongPanel>();
  RB_ASSERT(songPanelComponent != nullptr, "SongList.songPanel '" + songPanel->name() + "' has no SongPanel");
  // Comes last because UpdateMyInfo draws the stars through the StarsController that the panel
  // looks up in its OnCreate.
  songPanelComponent->UpdateMyInfo(std::move(dat));
}
