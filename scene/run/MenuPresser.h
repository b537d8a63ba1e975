// Answers the game's screens for a headless run, with presses on their controls as a player
// makes them: on the song list it turns the wheel over the list until the chosen song's panel
// is in it and presses its play control (or, for a locked song, its advertisement control, once
// the rewarded ad is ready); on a first failure's continue offer it presses "Continue" (once
// the rewarded ad is ready) or "NoThanks" once it shows, as the run asks. A press takes three
// frames: the finger comes off the play area (when the autoplayer holds it down), goes down on
// the control and comes up again. It answers nothing while an ad shows. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "engine/input/InputFrame.h"
#include "music/SongData.h"

class GameSession;
class ScreenWatcher;

class MenuPresser {
 public:
  struct Answers {
    // The song to choose on the song list; null: none (it started directly, or none was asked for).
    Halvex::SongDataRef listSong;
    // A first failure's continue offer: "Continue" (after the rewarded ad) or "NoThanks".
    bool continueOnFailure = false;
    bool declineOnFailure = false;
  };

  // `session` outlives this.
  MenuPresser(const GameSession& session, Answers answers);

  // The frame of a press under way or of a turn of the wheel, following `last`; nothing when
  // there is nothing to press on the screens that show.
  std::optional<engine::InputFrame> NextInput(const engine::InputFrame& last, const ScreenWatcher& screens);
  // A press is under way.
  bool pressing() const { return pressStage_ != 0; }
  // The continue offer shows and the answer asked for has still to come (the way out shows
  // when its countdown ends).
  bool OfferAnswerToCome(const ScreenWatcher& screens) const;
  // The song's control on the list has been pressed (or its press has begun).
  bool songChosen() const { return songChosen_; }

 private:
  // A turn of the mouse wheel over the song list while the song to choose is below its end.
  std::optional<engine::InputFrame> ScrollTowardsTheSong(const engine::InputFrame& last,
                                                         const ScreenWatcher& screens) const;
  // The control to press on the screens that show now, or nothing.
  std::optional<std::string> ControlToPress(const ScreenWatcher& screens);
  bool RewardedAdReady() const;

  const GameSession& session_;
  Answers answers_;
  bool songChosen_ = false;
  bool continued_ = false;
  bool declined_ = false;
  // Where the press goes, and how far it has got (0: none; 1: lift, 2: down, 3: up).
  engine::Vec2 pressAt_{0.0f};
  int pressStage_ = 0;
};
