// The match's meeting point: nine process-wide events that outlive every scene reload. Scene
// components subscribe when enabled and unsubscribe when disabled. Main thread only.
#pragma once

#include "engine/events/Event.h"
#include "match/EndGameData.h"
#include "music/SongData.h"

class EventsProvider {
 public:
  EventsProvider() = delete;

  static inline engine::Event<Halvex::SongDataRef> onSongDataChanged;
  static inline engine::Event<Halvex::SongDataRef> onSongStarted;
  static inline engine::Event<const EndGameData&> onGameEnd;
  static inline engine::Event<> onGameResume;
  static inline engine::Event<> onLoading;
  static inline engine::Event<> onGameContinueClicked;
  static inline engine::Event<> onNoThanksClicked;
  static inline engine::Event<> onHideLoadingScreen;
  static inline engine::Event<float> onGameProgress;
};
