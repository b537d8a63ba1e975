// Reading a song's saved record string: it grows by one record per save and is never compacted,
// so a much-played song's string is long and is parsed every time its panel shows.
#include "progress/CustomUserData.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ParseSongRecordOf1000Records(benchmark::State& state) {
  std::string record;
  for (int i = 0; i < 1000; ++i) record += "title:Sunrise Over The Table,stars:" + std::to_string(i % 4) + ";";
  for (auto _ : state) {
    SavedSongData read = CustomUserData::ParseSongRecord(record, "Sunrise Over The Table");
    benchmark::DoNotOptimize(read);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(record.size()));
}
BENCHMARK(BM_ParseSongRecordOf1000Records)->Unit(benchmark::kMicrosecond);

}  // namespace
