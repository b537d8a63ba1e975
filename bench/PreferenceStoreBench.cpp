// What a committed-and-synced write costs: the game should not write preferences every frame.
#include "engine/base/Log.h"
#include "engine/platform/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

void BM_PreferenceStoreSetIntOneKey1000Times(benchmark::State& state) {
  engine::Log::SetConsole(false);
  const auto dir = std::filesystem::temp_directory_path() / ("rallybeat-bench-prefs-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    auto store = engine::PreferenceStore::Open(dir / "prefs.db");
    for (auto _ : state) {
      for (int i = 0; i < 1000; ++i) store->SetInt("volume", i);
    }
    benchmark::DoNotOptimize(store->GetInt("volume"));
    state.SetItemsProcessed(state.iterations() * 1000);
  }
  std::filesystem::remove_all(dir);
  engine::Log::SetConsole(true);
}
BENCHMARK(BM_PreferenceStoreSetIntOneKey1000Times)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();  // the cost is waiting for the disk

}  // namespace
