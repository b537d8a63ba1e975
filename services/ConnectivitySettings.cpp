/*
 * Loads the connectivity check's settings from a JSON object and stops at the first problem,
 * address before timeout. The record is returned only once both members have passed, so no caller
 * sees a half-filled one.
 */
#include "services/ConnectivitySettings.h"

#include <cmath>

#include "engine/platform/WebRequest.h"
#include "services/AssetJson.h"

std::optional<ConnectivitySettings> ConnectivitySettings::Load(const std::filesystem::path& file, std::string* error) {
  auto fail = [&](const std::string& problem) {
    if (error) *error = file.string() + ": " + problem;
    return std::nullopt;
  };
  const auto json = AssetJson::ReadObject(file, error);
  // ReadObject has already set the error line.
  if (!json) return std::nullopt;
  ConnectivitySettings settings;
  const auto probe = json->find("probeAddress");
  // The type test must come first: get<std::string>() throws on a value of another type.
  if (probe == json->end() || !probe->is_string() || !engine::WebRequest::IsWebUrl(probe->get<std::string>()))
    return fail("member 'probeAddress' must be an http:// or https:// address");
  settings.probeAddress = probe->get<std::string>();
  const auto timeout = json->find("timeoutSeconds");
  // The upper bound is inclusive: 120 passes, while 0 and 120.5 are refused.
  if (timeout == json->end() || !timeout->is_number() || !std::isfinite(timeout->get<double>()) ||
      timeout->get<double>() <= 0.0 || timeout->get<double>() > kMaxTimeoutSeconds)
    return fail("member 'timeoutSeconds' must be a number of seconds above 0 and at most " +
                AssetJson::NumberText(kMaxTimeoutSeconds));
  settings.timeoutSeconds = timeout->get<double>();
  return settings;
}
