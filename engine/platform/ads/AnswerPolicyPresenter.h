// Answers every shown ad the same way, for runs without a window: accept (the ad runs its
// time and pays its reward), skip (it closes at once without a reward) or fail (the show
// fails). The headless runner's "--ads accept|skip|fail" picks the answer. Main thread only.
#pragma once

#include <optional>
#include <string_view>

#include "engine/platform/ads/AdPresenter.h"

namespace engine {

class AnswerPolicyPresenter : public AdPresenter {
 public:
  explicit AnswerPolicyPresenter(AdAnswer answer = AdAnswer::Accept) : answer_(answer) {}

  AdAnswer Present(const AdShow& /*show*/) override { return answer_; }
  AdAnswer answer() const { return answer_; }
  void SetAnswer(AdAnswer answer) { answer_ = answer; }

  // "accept", "skip" or "fail"; anything else is nothing.
  static std::optional<AdAnswer> ParseAnswer(std::string_view text);
  static const char* AnswerName(AdAnswer answer);

 private:
  AdAnswer answer_;
};

}  // namespace engine
