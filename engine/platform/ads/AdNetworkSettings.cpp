/*
 * Turns a JSON object into AdNetworkSettings, or into one message naming the first bad member.
 * Small readers check a member's presence, type and range, write the value only when it passes and
 * return the problem as text. FromJson runs them in a fixed order, seconds, flags, reward name,
 * then amount, and stops at the first problem.
 */
#include "engine/platform/ads/AdNetworkSettings.h"

#include <cmath>

namespace engine {
namespace {

// Each reader returns the problem with the member, or "" when it was read.
std::string ReadSeconds(const nlohmann::json& object, const char* name, double& out) {
  const auto it = object.find(name);
  if (it == object.end()) return "is missing";
  // The type test must come first, because get<double>() throws on a text, for instance.
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0)
    return "must be a number of seconds, 0 or more";
  out = it->get<double>();
  return "";
}

std::string ReadBool(const nlohmann::json& object, const char* name, bool& out) {
  const auto it = object.find(name);
  if (it == object.end()) return "is missing";
  if (!it->is_boolean()) return "must be true or false";
  out = it->get<bool>();
  return "";
}

std::string ReadText(const nlohmann::json& object, const char* name, std::string& out) {
  const auto it = object.find(name);
  if (it == object.end()) return "is missing";
  if (!it->is_string()) return "must be a text";
  out = it->get<std::string>();
  return "";
}

std::string ReadAmount(const nlohmann::json& object, const char* name, int& out) {
  const auto it = object.find(name);
  if (it == object.end()) return "is missing";
  // Compared as 64 bits before it is narrowed: 3000000000 is refused here and never reaches the
  // int. 1.0 is refused as well, since the library holds it as a floating-point number.
  if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 1'000'000)
    return "must be a whole number from 0 to 1000000";
  out = it->get<int>();
  return "";
}

}  // namespace

std::optional<AdNetworkSettings> AdNetworkSettings::FromJson(const nlohmann::json& object, std::string* error) {
  auto fail = [&](const char* member, const std::string& problem) {
    // A caller that does not want the message may pass null.
    if (error) *error = std::string("member '") + member + "' " + problem;
    return std::nullopt;
  };
  if (!object.is_object()) {
    if (error) *error = "the ad network settings must be a JSON object";
    return std::nullopt;
  }
  // Filled locally, so a failure halfway hands out no half-read settings.
  AdNetworkSettings s;
  std::string problem;
  for (auto [name, out] :
       {std::pair{"fillDelaySeconds", &s.fillDelaySeconds}, std::pair{"interstitialSeconds", &s.interstitialSeconds},
        std::pair{"rewardedSeconds", &s.rewardedSeconds}})
    if (!(problem = ReadSeconds(object, name, *out)).empty()) return fail(name, problem);
  for (auto [name, out] :
       {std::pair{"interstitialFill", &s.interstitialFill}, std::pair{"rewardedFill", &s.rewardedFill},
        std::pair{"interstitialShowFails", &s.interstitialShowFails},
        std::pair{"rewardedShowFails", &s.rewardedShowFails}})
    if (!(problem = ReadBool(object, name, *out)).empty()) return fail(name, problem);
  if (!(problem = ReadText(object, "rewardName", s.rewardName)).empty()) return fail("rewardName", problem);
  if (!(problem = ReadAmount(object, "rewardAmount", s.rewardAmount)).empty()) return fail("rewardAmount", problem);
  return s;
}

}  // namespace engine
