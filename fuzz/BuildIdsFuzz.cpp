// The identifiers file (MyIdsData.json) as anyone may edit it: read through the very path the
// ad service takes (the file read whole, logged, parsed), never a crash, and the identifier it
// gives is the one the file's bytes hold, NULs and all.
#include "fuzz/FuzzScratch.h"
#include "services/BuildIds.h"
#include "services/MyIds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzz::WriteScratch("StreamingAssets/" + BuildIds::kIdsFileName, data, size);
  BuildIds::SetStreamingAssetsFolder(file.parent_path());
  const std::string read = BuildIds::GetIronsourceId();
  const MyIds parsed = MyIds::FromJsonText(fuzz::Text(data, size));
  if (read != parsed.ironsourceAndroidId)
    fuzz::Finding("the identifier read from the file (\"" + read + "\") is not the one its bytes hold (\"" +
                  parsed.ironsourceAndroidId + "\")");
  return 0;
}
