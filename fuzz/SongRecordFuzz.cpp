// A song's saved record as a store edited by other means may hold it: the title is the input up
// to its first newline, the record string the rest. Parsing must never crash, and a record
// appended the way the game saves one must then be what is read.
#include "fuzz/FuzzScratch.h"
#include "progress/CustomUserData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fuzz::Text(data, size);
  const std::size_t cut = input.find('\n');
  const std::string title = cut == std::string::npos ? input : input.substr(0, cut);
  const std::string record = cut == std::string::npos ? "" : input.substr(cut + 1);
  (void)CustomUserData::ParseSongRecord(record, title);

  // A title the song loader accepts, saved after whatever was there: the newest record wins.
  const bool savable = !title.empty() && title.find(';') == std::string::npos && title.find(',') == std::string::npos &&
                       title.find("title:") == std::string::npos && title.find("stars:") == std::string::npos;
  if (!savable || (!record.empty() && record.back() != ';')) return 0;
  const SavedSongData read = CustomUserData::ParseSongRecord(record + "title:" + title + ",stars:2;", title);
  if (read.title != title || read.stars != 2) fuzz::Finding("the newest saved record is not the one read");
  return 0;
}
