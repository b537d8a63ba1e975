// The HUD's line with the title of the song being played: its object's UIText takes the title
// when the song starts. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "music/SongData.h"

class SongTitleLabel : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void ShowTitle(Halvex::SongDataRef song);
};
