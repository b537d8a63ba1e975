// The presentation's costs: one paint splash of a 64 x 64 mask on a 512 x 512 canvas (the mask
// read once, the canvas uploaded once), a canvas clear, the band folding and peak buffer of one
// fixed step, and the software-rendered match frame with every effect on screen at once (note
// bursts, a bounce splash, the paddle explosion, the smash's rings, all four arrival flashes,
// both hints, an emote, the painted canvas and sprite splashes, the crowd and the spectrum).
// Compare the last with BM_MatchRenderSoftware540x960, the frame mid-rally; it has the same
// figures (bench/FrameFigures.h).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchAssets.h"
#include "bench/FrameFigures.h"
#include "bench/SoftwareMatchFrame.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Injector.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIImage.h"
#include "music/MusicManager.h"
#include "music/MusicRealTimeAnalyzer.h"
#include "presentation/BallEffects.h"
#include "presentation/EffectListeners.h"
#include "presentation/EmotikonAnimation.h"
#include "presentation/EnemyHinter.h"
#include "presentation/Hinter.h"
#include "presentation/PaintingManager.h"
#include "presentation/SpritePaintingManager.h"
#include "rally/SpawnManager.h"
#include "scene/run/HeadlessRun.h"
#include "scene/effects/EffectArt.h"

namespace {

namespace fs = std::filesystem;

// A painter on a 512 x 512 canvas with one 64 x 64 splash mask, in a scene of its own.
struct Painter {
  Painter() {
    engine.RegisterScene("paint", [this](engine::Scene& s) {
      engine::GameObject& ui = s.CreateObject("canvas");
      auto& raw = ui.AddComponent<engine::RawImage>(std::make_shared<engine::Texture>(512, 512, engine::kWhite));
      auto& source = ui.AddComponent<engine::UIImage>(engine::Sprite(std::make_shared<engine::Texture>(512, 512)));
      painter = &s.CreateObject("painting").AddComponent<PaintingManager>();
      painter->rawImage = &raw;
      painter->imageSource = &source;
      painter->splashTexturesSmaller = {EffectArt::SplashMask(64, 3)};
      s.injector().BindInstance<Halvex::SpawnManager>(&spawner);
    });
    engine.LoadSceneNow("paint");
  }
  Halvex::SpawnManager spawner;  // only hands out its flight-complete event
  engine::Engine engine;
  PaintingManager* painter = nullptr;
};

void BM_PaintSplash64On512(benchmark::State& state) {
  Painter p;
  for (auto _ : state) p.painter->DrawTheImageOfTargetTextureAndAtTargetPosition({256.0f, 256.0f});
  benchmark::DoNotOptimize(p.painter->rawImage->texture()->version());
}
BENCHMARK(BM_PaintSplash64On512)->Unit(benchmark::kMicrosecond);

void BM_CanvasClear512(benchmark::State& state) {
  Painter p;
  for (auto _ : state) p.painter->ClearTheCanvas();
  benchmark::DoNotOptimize(p.painter->rawImage->texture()->version());
}
BENCHMARK(BM_CanvasClear512)->Unit(benchmark::kMicrosecond);

void BM_SpectrumBandFolding(benchmark::State& state) {
  MusicRealTimeAnalyzer analyzer;
  for (std::size_t k = 0; k < MusicRealTimeAnalyzer::samples.size(); ++k)
    MusicRealTimeAnalyzer::samples[k] = 1.0f / static_cast<float>(k + 1);
  analyzer.bufferDecrease.fill(0.01f);
  for (auto _ : state) {
    analyzer.MakeFrequencyBands();
    analyzer.BandBuffer();
    benchmark::DoNotOptimize(analyzer.bandBuffer.data());
  }
}
BENCHMARK(BM_SpectrumBandFolding);

// Sets off every effect the match has, then lets a few frames pass so that all of them show.
void ShowEveryEffect(HeadlessRun& match) {
  engine::Scene& scene = match.scene();
  auto& effects = *scene.FindOne<BallEffects>();
  effects.PlayHitEffect();
  effects.PlayBlockEffect();
  effects.OnPaddleHitEffect();
  effects.PlaySuperShotSonicEffect();
  const engine::Vec3 ball = effects.transform().position();
  for (auto* flash : scene.FindAll<EffectListeners>()) flash->AnimateSpecialEffects(ball, flash->animationTarget);
  scene.FindOne<Hinter>()->StartAnimate();
  scene.FindOne<EnemyHinter>()->StartAnimate();
  auto* emote = scene.FindOne<EmotikonAnimation>();
  if (!emote->emoShowing) emote->AnimateEmotikon(EmotikonAnimation::EmoReason::Funny);
  auto& sprites = *scene.FindOne<SpritePaintingManager>();
  sprites.PaintSplash({2.0f, 3.0f, 0.0f}, DestinationTargets::Player);
  sprites.PaintSplash({-4.0f, 3.0f, 36.0f}, DestinationTargets::AI);
  // The rings start 0.1 s after the smash and grow; the flashes and hints fade in.
  for (int frame = 0; frame < 18; ++frame) match.Step();
}

void BM_MatchRenderEveryEffect540x960(benchmark::State& state) {
  SoftwareMatchFrame frame(20.0, ShowEveryEffect);
  TimeFrames(state, frame);
}
BENCHMARK(BM_MatchRenderEveryEffect540x960)->Unit(benchmark::kMillisecond);

}  // namespace
