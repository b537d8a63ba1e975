/*
 * Fills the tuning values from a JSON object by walking two tables that pair a member's name in
 * the asset with the field it sets. Load takes the floats first, then the bools, and gives up at
 * the first problem. Names outside both tables are looked for last and cost only a warning. A new
 * tuning value needs a row in one of the tables, or the asset cannot change its default.
 */
#include "rally/GameData.h"

#include <algorithm>
#include <iterator>

#include "engine/base/Log.h"
#include "services/AssetJson.h"

namespace Halvex {
namespace {

struct FloatMember {
  const char* name;
  float GameData::*field;
};

struct BoolMember {
  const char* name;
  bool GameData::*field;
};

constexpr FloatMember kFloatMembers[] = {
    {"paddleSensitivity", &GameData::paddleSensitivity}, {"paddleRange", &GameData::paddleRange},
    {"ballHitXRange", &GameData::ballHitXRange},         {"serveDelay", &GameData::serveDelay},
    {"musicDelayAtStart", &GameData::musicDelayAtStart}, {"toPlayer", &GameData::toPlayer},
    {"toFloorFromPlayer", &GameData::toFloorFromPlayer}, {"toAI", &GameData::toAI},
    {"toFloorFromAi", &GameData::toFloorFromAi},
};

constexpr BoolMember kBoolMembers[] = {
    {"useZepBinTimesteps", &GameData::useZepBinTimesteps},
    {"godMode", &GameData::godMode},
    {"sfx", &GameData::sfx},
};

// Names match exactly, so "GodMode" does not pass for "godMode". The generic lambda lets one test
// serve both row types.
bool IsKnown(const std::string& name) {
  auto named = [&](const auto& member) { return name == member.name; };
  return std::any_of(std::begin(kFloatMembers), std::end(kFloatMembers), named) ||
         std::any_of(std::begin(kBoolMembers), std::end(kBoolMembers), named);
}

}  // namespace

std::optional<GameData> GameData::Load(const std::filesystem::path& file, std::string* error) {
  const auto json = AssetJson::ReadObject(file, error);
  if (!json) return std::nullopt;
  const std::string where = file.string() + ": ";
  auto fail = [&](const std::string& what) -> std::optional<GameData> {
    if (error) *error = where + what;
    return std::nullopt;
  };

  // Filled locally, so a failure halfway through hands the caller no partly read values.
  GameData data;
  for (const auto& member : kFloatMembers) {
    const std::string problem = AssetJson::ReadFloatMember(*json, member.name, data.*member.field);
    if (!problem.empty()) return fail(problem);
  }
  for (const auto& member : kBoolMembers) {
    const auto found = json->find(member.name);
    if (found == json->end()) return fail(std::string("member '") + member.name + "' is missing");
    // Nothing is converted: a 1 or a quoted "true" fails here.
    if (!found->is_boolean()) return fail(std::string("member '") + member.name + "' must be true or false");
    data.*member.field = found->get<bool>();
  }
  for (const auto& [name, value] : json->items()) {
    if (!IsKnown(name)) engine::Log::Warning("SETTINGS: " + where + "unknown member '" + name + "' ignored");
  }
  return data;
}

}  // namespace Halvex
