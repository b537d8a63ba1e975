#include "tools/import/WaveformPlot.h"

#include <algorithm>
#include <cmath>

#include "tools/import/PngWriter.h"

namespace tools {
namespace {

enum Colour : std::uint8_t { kBackground, kWave, kOnset, kBeat, kGrid };
const std::vector<PngWriter::Rgb> kPalette{{18, 20, 28}, {90, 170, 230}, {250, 160, 40}, {230, 60, 80}, {55, 60, 76}};

// Rows of the picture, top to bottom: beat ticks, the waveform, the onset bars.
constexpr int kBeatTop = 0, kBeatBottom = 24;
constexpr int kWaveTop = 28, kWaveBottom = 288;
constexpr int kOnsetTop = 296, kOnsetBottom = WaveformPlot::kHeight;

}  // namespace

bool WaveformPlot::Write(const std::filesystem::path& png, const std::vector<float>& mono, int sampleRate,
                         const SongTracks& tracks, std::string* error) {
  const double seconds = static_cast<double>(mono.size()) / sampleRate;
  const int width = std::clamp(static_cast<int>(seconds * kPixelsPerSecond), 200, 8000);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * kHeight, kBackground);
  auto put = [&](int x, int y, Colour c) {
    if (x >= 0 && x < width && y >= 0 && y < kHeight) pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = c;
  };
  auto column = [&](double t) { return static_cast<int>(t / seconds * width); };

  for (int s = 10; s < seconds; s += 10)  // a grid line every ten seconds
    for (int y = kWaveTop; y < kWaveBottom; y += 2) put(column(s), y, kGrid);
  const int middle = (kWaveTop + kWaveBottom) / 2;
  const double half = (kWaveBottom - kWaveTop) / 2.0;
  for (int x = 0; x < width; ++x) {
    const auto from = static_cast<std::size_t>(static_cast<double>(x) / width * static_cast<double>(mono.size()));
    const auto to = std::min(mono.size(), static_cast<std::size_t>(static_cast<double>(x + 1) / width * static_cast<double>(mono.size())) + 1);
    float low = 0.0f, high = 0.0f;
    for (std::size_t i = from; i < to; ++i) {
      low = std::min(low, mono[i]);
      high = std::max(high, mono[i]);
    }
    const int top = middle - static_cast<int>(std::lround(std::min(1.0f, high) * half));
    const int bottom = middle - static_cast<int>(std::lround(std::max(-1.0f, low) * half));
    for (int y = top; y <= bottom; ++y) put(x, y, kWave);
  }
  for (const auto& beat : tracks.beats)
    for (int y = kBeatTop; y < kBeatBottom; ++y) put(column(beat.timestamp), y, kBeat);
  for (const auto& onset : tracks.onsets) {
    const int height = std::max(2, static_cast<int>(onset.strength * (kOnsetBottom - kOnsetTop)));
    for (int y = kOnsetBottom - height; y < kOnsetBottom; ++y) put(column(onset.timestamp), y, kOnset);
  }
  return PngWriter::WriteIndexed(png, width, kHeight, pixels, kPalette, error);
}

}  // namespace tools
