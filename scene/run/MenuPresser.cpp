#include "scene/run/MenuPresser.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/platform/ads/AdMediation.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UIScrollView.h"
#include "scene/run/ScreenWatcher.h"
#include "scene/session/GameSession.h"
#include "scene/ScreenNames.h"

MenuPresser::MenuPresser(const GameSession& session, Answers answers)
    : session_(session), answers_(std::move(answers)) {}

std::optional<engine::InputFrame> MenuPresser::NextInput(const engine::InputFrame& last, const ScreenWatcher& screens) {
  if (pressStage_ == 0) {
    const auto control = ControlToPress(screens);
    if (!control) return ScrollTowardsTheSong(last, screens);
    const auto point = engine::FindControlPoint(session_.scene(), *control);
    if (!point) return std::nullopt;
    pressAt_ = *point;
    pressStage_ = last.pointerPressed ? 1 : 2;
  }
  engine::InputFrame next = last.WithoutEdges();
  switch (pressStage_) {
    case 1:  // the autoplayer's finger comes off the play area first
      next.pointerPressed = false;
      next.pointerUp = true;
      pressStage_ = 2;
      return next;
    case 2:
      next.pointerX = pressAt_.x;
      next.pointerY = pressAt_.y;
      next.pointerPressed = next.pointerDown = true;
      pressStage_ = 3;
      return next;
    default:
      next.pointerPressed = false;
      next.pointerUp = true;
      pressStage_ = 0;
      return next;
  }
}

std::optional<engine::InputFrame> MenuPresser::ScrollTowardsTheSong(const engine::InputFrame& last,
                                                                    const ScreenWatcher& screens) const {
  const Halvex::SongDataRef& song = answers_.listSong;
  if (!song || songChosen_ || !screens.Showing(ScreenNames::kSongList) || screens.Showing(ScreenNames::kAd))
    return std::nullopt;
  // The song's panel is further down the list: a turn of the wheel over the list brings it up.
  const engine::Scene& scene = session_.scene();
  const engine::GameObject* play = scene.FindObject("Play:" + song->title);
  const engine::GameObject* unlock = scene.FindObject("Unlock:" + song->title);
  if (!(play && play->activeInHierarchy()) && !(unlock && unlock->activeInHierarchy())) return std::nullopt;
  const engine::UIScrollView* list = scene.FindOne<engine::UIScrollView>();
  if (!list || list->offset() >= list->MaxOffset()) return std::nullopt;
  engine::InputFrame next = last.WithoutEdges();
  const engine::Vec2 at = engine::UIPointer::ToScreen(session_.engine().input(), list->Viewport().center());
  next.pointerX = at.x;
  next.pointerY = at.y;
  next.wheel = -1.0f;
  return next;
}

std::optional<std::string> MenuPresser::ControlToPress(const ScreenWatcher& screens) {
  if (screens.Showing(ScreenNames::kAd)) return std::nullopt;
  if (answers_.listSong && !songChosen_ && screens.Showing(ScreenNames::kSongList)) {
    // The panel shows one of its two controls once it knows whether the song is unlocked.
    for (const char* kind : {"Play:", "Unlock:"}) {
      const std::string control = kind + answers_.listSong->title;
      if (!engine::FindControlPoint(session_.scene(), control)) continue;
      if (control.rfind("Unlock:", 0) == 0 && !RewardedAdReady()) return std::nullopt;
      songChosen_ = true;
      return control;
    }
    return std::nullopt;
  }
  if (!screens.Showing(ScreenNames::kContinue) || screens.Showing(ScreenNames::kResult)) return std::nullopt;
  if (answers_.continueOnFailure && !continued_) {
    if (!RewardedAdReady()) return std::nullopt;
    continued_ = true;
    return std::string("Continue");
  }
  if (answers_.declineOnFailure && !declined_ && engine::FindControlPoint(session_.scene(), "NoThanks")) {
    declined_ = true;
    return std::string("NoThanks");
  }
  return std::nullopt;
}

bool MenuPresser::OfferAnswerToCome(const ScreenWatcher& screens) const {
  return screens.Showing(ScreenNames::kContinue) && answers_.declineOnFailure && !declined_ && !continued_;
}

bool MenuPresser::RewardedAdReady() const {
  // A press that asks for a rewarded ad waits until one is ready, as a player waits for the
  // control to be worth pressing; without an ad service the control acts at once.
  const engine::AdMediation* ads = session_.adMediation();
  return !session_.ads() || !ads || ads->IsRewardedVideoAvailable();
}
