/*
 * Maps answers to words and back; ParseAnswer compares against AnswerName, so the words stand in
 * one place and must match exactly: "Skip" is not "skip".
 */
#include "engine/platform/ads/AnswerPolicyPresenter.h"

namespace engine {

std::optional<AdAnswer> AnswerPolicyPresenter::ParseAnswer(std::string_view text) {
  for (AdAnswer answer : {AdAnswer::Accept, AdAnswer::Skip, AdAnswer::Fail})
    if (text == AnswerName(answer)) return answer;
  return std::nullopt;
}

const char* AnswerPolicyPresenter::AnswerName(AdAnswer answer) {
  switch (answer) {
    case AdAnswer::Accept: return "accept";
    case AdAnswer::Skip: return "skip";
    case AdAnswer::Fail: return "fail";
  }
  return "";
}

}  // namespace engine
