/*
 * Parses the text once, then copies members one at a time into a default record, so a bad member
 * costs only its own field.
 */
#include "services/MyIds.h"

#include <nlohmann/json.hpp>

namespace {

// The type test comes first because get<std::string>() throws on other types; a member holding 5
// leaves out unchanged.
void ReadText(const nlohmann::json& object, const char* name, std::string& out) {
  const auto it = object.find(name);
  if (it != object.end() && it->is_string()) out = it->get<std::string>();
}

}  // namespace

MyIds MyIds::FromJsonText(const std::string& text) {
  MyIds ids;
  nlohmann::json object;
  try {
    object = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception&) {
    return ids;
  }
  // Valid JSON such as [1, 2] parses without an exception and is turned away here.
  if (!object.is_object()) return ids;
  ReadText(object, "ironsourceAndroidId", ids.ironsourceAndroidId);
  ReadText(object, "ironsourceIosId", ids.ironsourceIosId);
  ReadText(object, "adMobAndroidId", ids.adMobAndroidId);
  ReadText(object, "adMobIosId", ids.adMobIosId);
  ReadText(object, "usageDesriptionForNSLocationUsage", ids.usageDesriptionForNSLocationUsage);
  const auto encryption = object.find("doIUseNonExemptEncryption");
  if (encryption != object.end() && encryption->is_boolean()) ids.doIUseNonExemptEncryption = encryption->get<bool>();
  return ids;
}
