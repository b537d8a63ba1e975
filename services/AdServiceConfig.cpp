/*
 * Loads the ad settings in one pass: AssetJson reads the file, then the two texts and the network
 * block are checked in turn. The first problem ends the load, so the error line names one fault at
 * a time.
 */
#include "services/AdServiceConfig.h"

#include "services/AssetJson.h"

std::optional<AdServiceConfig> AdServiceConfig::Load(const std::filesystem::path& file, std::string* error) {
  // Returning nullopt lets each check report and leave in one statement; `error` may be null.
  auto fail = [&](const std::string& problem) {
    if (error) *error = file.string() + ": " + problem;
    return std::nullopt;
  };
  // ReadObject has already filled in `error`, file name included, so fail is not used here.
  const auto json = AssetJson::ReadObject(file, error);
  if (!json) return std::nullopt;
  AdServiceConfig config;
  // An empty text passes; only a missing member or one of another type is refused.
  for (auto [name, out] : {std::pair{"andoirdIds", &config.andoirdIds}, std::pair{"iosIds", &config.iosIds}}) {
    const auto it = json->find(name);
    if (it == json->end() || !it->is_string()) return fail(std::string("member '") + name + "' must be a text");
    *out = it->get<std::string>();
  }
  const auto network = json->find("network");
  if (network == json->end()) return fail("member 'network' is missing");
  std::string problem;
  auto settings = engine::AdNetworkSettings::FromJson(*network, &problem);
  if (!settings) return fail("network: " + problem);
  config.network = std::move(*settings);
  return config;
}
