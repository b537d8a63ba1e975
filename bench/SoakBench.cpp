// Soak: the game session reloading its match scene again and again, and whole songs played
// headless back to back, in one process. After every reload the event hub's subscriber counts
// must be back at their scene-start values (a mismatch is an error of the benchmark); the
// resident memory is followed song by song, with the heap's own view of it (bytes in use, and
// bytes freed but kept by the allocator), to show what holds any rise.
//
// Under ./test it runs a few reloads and songs so that it keeps working; the full soak (500
// reloads, 50 songs) runs with RALLYBEAT_SOAK=1:
//   RALLYBEAT_SOAK=1 build/release/bench/rallybeat_bench --benchmark_filter=Soak
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchAssets.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/base/Log.h"
#include "match/EventsProvider.h"
#include "match/GameStateManager.h"
#include "scene/run/HeadlessRun.h"

namespace {

namespace fs = std::filesystem;

bool FullSoak() {
  const char* soak = std::getenv("RALLYBEAT_SOAK");
  return soak && std::string(soak) == "1";
}

double RssMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The heap in MB: what the game holds, and what it freed but the allocator keeps.
struct Heap {
  double inUse = 0.0, keptFree = 0.0;
};
Heap HeapNow() {
  const struct mallinfo2 info = ::mallinfo2();
  constexpr double kMb = 1024.0 * 1024.0;
  return {static_cast<double>(info.uordblks + info.hblkhd) / kMb, static_cast<double>(info.fordblks) / kMb};
}

using HubCounts = std::array<std::size_t, 9>;
HubCounts CountHub() {
  return {EventsProvider::onSongDataChanged.Count(), EventsProvider::onSongStarted.Count(),
          EventsProvider::onGameEnd.Count(),         EventsProvider::onGameResume.Count(),
          EventsProvider::onLoading.Count(),         EventsProvider::onGameContinueClicked.Count(),
          EventsProvider::onNoThanksClicked.Count(), EventsProvider::onHideLoadingScreen.Count(),
          EventsProvider::onGameProgress.Count()};
}

HeadlessRunOptions Options(const std::string& song, const fs::path& dataDir) {
  HeadlessRunOptions options;
  options.assetsDir = BenchAssets();
  options.song = song;
  options.startDirectly = true;
  options.dataDir = dataDir;
  options.player.autoplay = true;
  return options;
}

fs::path DataDir(const char* name) {
  const fs::path dir = fs::temp_directory_path() / ("rallybeat-soak-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  return dir;
}

// Reloads the match scene the way replay does and runs until the new scene's components are up.
void Reload(HeadlessRun& run) {
  const int loads = run.engine().sceneLoads();
  run.scene().FindOne<Halvex::GameStateManager>()->GameReset();
  for (int i = 0; i < 600 && run.engine().sceneLoads() == loads; ++i) run.Step();
  for (int i = 0; i < 30; ++i) run.Step();  // the new scene's components are up and subscribed
}

void BM_SoakSceneReloads(benchmark::State& state) {
  engine::Log::SetConsole(false);
  const int reloads = FullSoak() ? 500 : 5;
  const fs::path data = DataDir("reloads");
  for (auto _ : state) {
    HeadlessRun run(Options("Sunrise Drive", data));
    std::string error;
    if (!run.Load(&error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    for (int i = 0; i < 60; ++i) run.Step();  // the song is under way
    // The first reload is the reference: every later one must come back to the counts it left.
    Reload(run);
    const HubCounts atStart = CountHub();
    const double rssStart = RssMb();
    int mismatches = 0;
    for (int reload = 0; reload < reloads; ++reload) {
      Reload(run);
      if (CountHub() != atStart) ++mismatches;
    }
    state.counters["reloads"] = reloads;
    state.counters["hubMismatches"] = mismatches;
    state.counters["rssStartMB"] = rssStart;
    state.counters["rssEndMB"] = RssMb();
    if (mismatches > 0) state.SkipWithError("the event hub's subscriber counts changed across scene reloads");
  }
  fs::remove_all(data);
  engine::Log::SetConsole(true);
}
BENCHMARK(BM_SoakSceneReloads)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SoakWholeSongs(benchmark::State& state) {
  engine::Log::SetConsole(false);
  const int songs = FullSoak() ? 50 : 2;
  const char* titles[] = {"Sunrise Drive", "Low Tide", "Neon Rush", "Top Spin"};
  const fs::path data = DataDir("songs");
  for (auto _ : state) {
    const double rssBefore = RssMb();
    double rssAfter = 0.0;
    for (int i = 0; i < songs; ++i) {
      Heap playing;
      {
        HeadlessRun run(Options(titles[i % 4], data));
        std::string error;
        if (!run.Load(&error)) {
          state.SkipWithError(error.c_str());
          break;
        }
        run.Play();
        playing = HeapNow();
      }
      rssAfter = RssMb();
      // Between songs only the decoded audio of the song played last is kept, for a replay.
      const Heap between = HeapNow();
      if (FullSoak()) {
        engine::AudioClipCache::Clear();  // measured only: the next song is another one anyway
        std::printf(
            "soak song %2d %-14s rss %6.1f MB | heap in use: %5.1f MB at the end of the song, %5.1f MB"
            " after it, %5.1f MB without its decoded audio | freed but kept %5.1f MB\n",
            i + 1, titles[i % 4], rssAfter, playing.inUse, between.inUse, HeapNow().inUse, between.keptFree);
      }
    }
    state.counters["songs"] = songs;
    state.counters["rssBeforeMB"] = rssBefore;
    state.counters["rssAfterMB"] = rssAfter;
  }
  fs::remove_all(data);
  engine::Log::SetConsole(true);
}
BENCHMARK(BM_SoakWholeSongs)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
