/*
 * Turns analytics enumeration values into their texts by using each value as an index into a
 * table. A table must list its texts in the order of the enumerators' numbers, so a change to an
 * enumeration needs the same change here.
 */
#include "services/GlobalEnumInfos.h"

#include "services/AnalyticsIds.h"

namespace {

// N comes from the table itself, so the bound follows its length. With four texts, 3 gives the
// last one, while 4 and -1 give "".
template <std::size_t N, typename E>
std::string TextOf(const char* const (&texts)[N], E value) {
  const auto index = static_cast<std::int32_t>(value);
  return index >= 0 && index < static_cast<std::int32_t>(N) ? texts[index] : "";
}

}  // namespace

std::string GlobalEnumInfos::ConvertEnumToString(ItemSource value) {
  static const char* const texts[] = {ItemSourceId::SongList, ItemSourceId::ResultSceneSuggestion, ItemSourceId::Replay,
                                      ItemSourceId::Other};
  return TextOf(texts, value);
}

std::string GlobalEnumInfos::ConvertEnumToString(ScreenType value) {
  static const char* const texts[] = {ScreenTypeId::ContinueGame, ScreenTypeId::ResultGame, ScreenTypeId::Home,
                                      ScreenTypeId::Shop};
  return TextOf(texts, value);
}

std::string GlobalEnumInfos::ConvertEnumToString(AdEventType value) {
  static const char* const texts[] = {AdEventTypeId::Continue, AdEventTypeId::Get_Diamonds, AdEventTypeId::x2_Diamond,
                                      AdEventTypeId::UnlockSong};
  return TextOf(texts, value);
}
