// How a shown ad meets the player: the front-end plugs one into AdMediation. The window shows
// a full-screen card with a countdown; a headless run answers by a fixed policy
// (AnswerPolicyPresenter). Every call comes from the engine's frame, on the main thread.
//
//   Present(show)  once, when a show begins: Accept lets the ad run its time, Skip closes it at
//                  once without a reward, Fail makes the show fail (nothing is shown).
//   Update(show)   every frame while the accepted ad shows (countdown, input); the presenter
//                  may end it early with AdMediation::Skip() or report a press with
//                  AdMediation::ReportClick().
//   Dismiss()      once, when the show that was accepted or skipped is over; take down
//                  whatever was drawn.
#pragma once

#include "engine/platform/ads/AdShow.h"

namespace engine {

enum class AdAnswer { Accept, Skip, Fail };

class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual AdAnswer Present(const AdShow& show) = 0;
  virtual void Update(const AdShow& /*show*/) {}
  virtual void Dismiss() {}
};

}  // namespace engine
