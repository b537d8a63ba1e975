#include "scene/menus/SongPanelControls.h"

#include "engine/core/CopyMap.h"
#include "engine/core/GameObject.h"
#include "progress/SongPanel.h"

void SongPanelControls::OnFrame() {
  const auto& song = panel ? panel->GetSongData() : nullptr;
  if (!song || song->title == named_) return;
  named_ = song->title;
  if (playControl) playControl->SetName(playPrefix_ + named_);
  if (adsControl) adsControl->SetName(adsPrefix_ + named_);
}

void SongPanelControls::RemapCopiedReferences(const engine::CopyMap& map) {
  map.Remap(panel);
  map.Remap(playControl);
  map.Remap(adsControl);
}
