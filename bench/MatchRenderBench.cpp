// The software renderer drawing the real match scene at 540 x 960, as screenshots and the
// window on a machine without a GPU do: the bundled song "Sunrise Drive" is played headless by
// the autoplayer to mid-rally, then each iteration draws that frame into an offscreen target.
// The medians and 99th percentiles of the repetitions are the frame-time figures.
// scripts/measure-window.sh runs it (with the window measurements).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchAssets.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/platform/Log.h"
#include "engine/render/sdl/OffscreenTarget.h"
#include "engine/render/sdl/Renderer.h"
#include "music/MusicManager.h"
#include "scene/HeadlessRun.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMidRallySeconds = 20.0;

void BM_MatchRenderSoftware540x960(benchmark::State& state) {
  engine::Log::SetConsole(false);
  const fs::path data = fs::temp_directory_path() / ("rallybeat-render-bench-" + std::to_string(::getpid()));
  HeadlessOptions options;
  options.assetsDir = BenchAssets();
  options.song = "Sunrise Drive";
  options.dataDir = data;
  options.autoplay = true;
  {
    HeadlessRun match(options);
    std::string error;
    if (!match.Load(&error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const auto* music = match.scene().FindOne<MusicManager>();
    while (music->delayedAudioSource->Position() < kMidRallySeconds && match.Step()) {
    }
    engine::OffscreenTarget target(540, 960);
    engine::Renderer renderer(target);
    renderer.Render(&match.scene());  // textures and texts are made once, before timing
    std::vector<double> frames;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      renderer.Render(&match.scene());
      frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["triangles"] = static_cast<double>(renderer.composer().vertices().size() / 3);
  }
  fs::remove_all(data);
  engine::Log::SetConsole(true);
}
BENCHMARK(BM_MatchRenderSoftware540x960)->Unit(benchmark::kMillisecond);

}  // namespace
