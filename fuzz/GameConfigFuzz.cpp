// The game configuration (config.json with its song list) as anyone may edit it: loaded or
// refused, never a crash, whatever folder names it lists.
#include "fuzz/FuzzScratch.h"
#include "music/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  (void)GameConfig::Load(fuzz::WriteScratch("config/config.json", data, size), {}, &error);
  return 0;
}
