// The tuning file (settings.json) as anyone may edit it: loaded or refused, never a crash.
#include "fuzz/FuzzScratch.h"
#include "rally/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  (void)Halvex::GameData::Load(fuzz::WriteScratch("settings.json", data, size), &error);
  return 0;
}
