// Cost of the audio hot paths: the device callback's mix and a player's spectrum.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/FrequencyAnalyzer.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/Mixer.h"

namespace {

constexpr int kOutputRate = 48000;
constexpr int kCallbackFrames = 512;

std::shared_ptr<const engine::AudioClip> Tone(double hertz, double seconds, int rate, int channels) {
  const auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<float> samples(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
          0.2f *
          static_cast<float>(std::sin(2.0 * std::numbers::pi * hertz * (1.0 + c) * static_cast<double>(i) / rate));
  return engine::AudioClip::FromSamples(std::move(samples), channels, rate, "tone");
}

// One second of 48 kHz stereo output in 512-frame callbacks: a looping stereo song at the
// argument's rate (48000: no resampling; 44100: resampled) and 8 one-shot effects (mono, 1 s).
void BM_MixOneSecondSongAndEightOneShots(benchmark::State& state) {
  auto mixer = std::make_shared<engine::Mixer>(kOutputRate);
  engine::AudioPlayer music(mixer, "music"), effects(mixer, "effects");
  music.SetClip(Tone(220.0, 30.0, static_cast<int>(state.range(0)), 2));
  music.SetLoop(true);
  music.Play();
  const auto hit = Tone(880.0, 1.0, kOutputRate, 1);
  std::vector<float> out(2 * kCallbackFrames);
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) effects.PlayOneShot(hit, 0.5f);
    for (int done = 0; done < kOutputRate; done += kCallbackFrames)
      mixer->Render(out.data(), std::min(kCallbackFrames, kOutputRate - done));
    mixer->CollectReleased();
    benchmark::DoNotOptimize(out.data());
  }
  // Iterations per second = seconds of audio mixed per second of CPU.
  state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixOneSecondSongAndEightOneShots)->Arg(48000)->Arg(44100)->Unit(benchmark::kMicrosecond);

// The master bus's limiter over one second of a loud rally's mix in 512-frame callbacks: a
// song peaking just over the ceiling, so the gain is mostly on its way back to 1, and stretches
// where it passes untouched. The same buffer each iteration, restored outside the timing.
void BM_LimiterLoudMix(benchmark::State& state) {
  std::vector<float> mix(2 * static_cast<std::size_t>(kOutputRate));
  for (std::size_t i = 0; i < mix.size() / 2; ++i) {
    const double t = static_cast<double>(i) / kOutputRate;
    const double loud = std::fmod(t, 0.5) < 0.05 ? 1.1 : 0.6;  // a hit every half second
    mix[2 * i] = static_cast<float>(loud * std::sin(2.0 * std::numbers::pi * 220.0 * t));
    mix[2 * i + 1] = static_cast<float>(loud * std::sin(2.0 * std::numbers::pi * 330.0 * t));
  }
  std::vector<float> out(mix.size());
  engine::Limiter limiter(kOutputRate);
  for (auto _ : state) {
    state.PauseTiming();
    out = mix;
    state.ResumeTiming();
    for (int done = 0; done < kOutputRate; done += kCallbackFrames)
      limiter.Process(out.data() + 2 * done, std::min(kCallbackFrames, kOutputRate - done));
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_LimiterLoudMix)->Unit(benchmark::kMicrosecond);

// A player's 512-bin spectrum as the game reads it: history copy, window, FFT, magnitudes.
void BM_PlayerSpectrum512(benchmark::State& state) {
  auto mixer = std::make_shared<engine::Mixer>(kOutputRate);
  engine::AudioPlayer music(mixer, "music");
  music.SetClip(Tone(1000.0, 1.0, kOutputRate, 2));
  music.Play();
  std::vector<float> out(2 * 2048);
  mixer->Render(out.data(), 2048);
  std::vector<float> bins(engine::FrequencyAnalyzer::kBins);
  for (auto _ : state) {
    music.GetSpectrumData(bins, 0);
    benchmark::DoNotOptimize(bins.data());
  }
}
BENCHMARK(BM_PlayerSpectrum512)->Unit(benchmark::kMicrosecond);

// The transform alone, without reading the player's history.
void BM_FrequencyAnalyzerCompute(benchmark::State& state) {
  engine::FrequencyAnalyzer spectrum;
  std::vector<float> samples(engine::FrequencyAnalyzer::kWindowSize), bins(engine::FrequencyAnalyzer::kBins);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<float>(std::sin(0.1 * static_cast<double>(i)));
  for (auto _ : state) {
    spectrum.Compute(samples, bins);
    benchmark::DoNotOptimize(bins.data());
  }
}
BENCHMARK(BM_FrequencyAnalyzerCompute)->Unit(benchmark::kMicrosecond);

}  // namespace
