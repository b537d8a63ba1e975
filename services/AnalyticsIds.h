// Constant texts that analytics events use as values.
#pragma once

// GlobalEnumInfos returns these for AdEventType, where the enumerators are spelled differently:
// GetDiamond gives Get_Diamonds, "getdiamond".
struct AdEventTypeId {
  static constexpr const char* Continue = "continue";
  static constexpr const char* Get_Diamonds = "getdiamond";
  static constexpr const char* x2_Diamond = "x2diamond";
  static constexpr const char* UnlockSong = "unlocksong";
};

// The texts match the enumerator names of GlobalEnumInfos::ScreenType, but the lookup goes by
// position, not by name.
struct ScreenTypeId {
  static constexpr const char* ContinueGame = "continue_game";
  static constexpr const char* ResultGame = "result_game";
  static constexpr const char* Home = "home";
  static constexpr const char* Shop = "shop";
};

// "song_list" is also the text of ItemSourceId::SongList, so the value alone does not tell the two
// apart.
struct SongTypeId {
  static constexpr const char* EmbededSong = "song_list";
  static constexpr const char* UserSong = "user_song";
};

// GlobalEnumInfos has no enumeration for these.
struct UnlockTypeId {
  static constexpr const char* UnlockedByDefault = "default";
  static constexpr const char* Progression = "progression";
  static constexpr const char* Ads = "ads";
  static constexpr const char* CurrencySoft = "currency_soft";
  static constexpr const char* CurrencyHard = "currency_hard";
  static constexpr const char* Gift = "gift";
};

// Listed in the order of GlobalEnumInfos::ItemSource, values 0 to 3.
struct ItemSourceId {
  static constexpr const char* SongList = "song_list";
  static constexpr const char* ResultSceneSuggestion = "result_scene";
  static constexpr const char* Replay = "replay";
  static constexpr const char* Other = "other";
};
