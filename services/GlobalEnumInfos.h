// The analytics enumerations and their text forms.
#pragma once

#include <cstdint>
#include <string>

class GlobalEnumInfos {
 public:
  enum class ItemSource : std::int32_t { SongList = 0, ResultSceneSuggestion = 1, Replay = 2, Other = 3 };
  enum class ScreenType : std::int32_t { continue_game = 0, result_game = 1, home = 2, shop = 3 };
  enum class AdEventType : std::int32_t { Continue = 0, GetDiamond = 1, X2Diamond = 2, UnlockSong = 3 };

  // The text form; a value outside the enumeration gives "".
  static std::string ConvertEnumToString(ItemSource value);
  static std::string ConvertEnumToString(ScreenType value);
  static std::string ConvertEnumToString(AdEventType value);
};
