#include "scene/hud/SongTitleLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIText.h"
#include "match/EventsProvider.h"

void SongTitleLabel::OnEnable() { EventsProvider::onSongStarted.Subscribe(this, &SongTitleLabel::ShowTitle); }

void SongTitleLabel::OnDisable() { EventsProvider::onSongStarted.Unsubscribe(this, &SongTitleLabel::ShowTitle); }

// NOLINTNEXTLINE(performance-unnecessary-value-param): the signature of the hub's onSongStarted
void SongTitleLabel::ShowTitle(Halvex::SongDataRef song) {
  if (auto* text = gameObject().GetComponent<engine::UIText>()) text->SetText(song ? song->title : "");
}
