// One frame with 1000 running tweens: moves, ball-flight paths, spinners and fades, all on
// endless loops so every frame is a steady-state frame (no tween starts or ends).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/base/Color.h"
#include "engine/tween/TweenSystem.h"

namespace {

class Tint : public engine::Component {
 public:
  engine::Color color() const { return color_; }
  void SetColor(const engine::Color& c) { color_ = c; }

 private:
  engine::Color color_;
};

constexpr int kTweens = 1000;

// A scene of kTweens objects, each with one looping tween; the kinds take turns.
engine::TweenSystem& BuildTable(engine::Engine& engine) {
  auto& tweens = engine.AddSystem<engine::TweenSystem>();
  engine.RegisterScene("bench", [&tweens](engine::Scene& s) {
    for (int i = 0; i < kTweens; ++i) {
      engine::GameObject& object = s.CreateObject("ball");
      engine::Transform& t = object.transform();
      const float f = static_cast<float>(i) * 0.001f;
      switch (i % 4) {
        case 0: tweens.MoveTo(t, {1.0f + f, 2.0f, -f}, 0.7).SetLoops(-1).SetEase(engine::Ease::InOutSine); break;
        case 1:
          tweens.MovePath(t, {{0.5f, 1.0f + f, 0.5f}, {1.0f, 0.0f, 1.0f - f}}, 0.9)
              .SetEase(engine::Ease::Linear)
              .SetLoops(-1)
              .SetId("BallAnimation");
          break;
        case 2:
          tweens.RotateBy(t, {0.0f, 0.0f, 360.0f}, 1.3)
              .SetEase(engine::Ease::Linear)
              .SetLoops(-1, engine::LoopType::Incremental);
          break;
        default:
          tweens.FadeTo(object, object.AddComponent<Tint>(), 0.0f, 0.5).SetLoops(-1).SetIndependentUpdate(true);
          break;
      }
    }
  });
  engine.LoadSceneNow("bench");
  engine.RunFrames(2);
  return tweens;
}

void BM_FrameWith1000Tweens(benchmark::State& state) {
  engine::Engine engine;
  BuildTable(engine);
  const engine::InputFrame input;
  for (auto _ : state) engine.Frame(1.0 / 60.0, input);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_FrameWith1000Tweens);

// The tween step alone, driven through the system's frame hooks.
void BM_AnimateStepWith1000Tweens(benchmark::State& state) {
  engine::Engine engine;
  engine::TweenSystem& tweens = BuildTable(engine);
  for (auto _ : state) {
    tweens.OnClocksAdvanced(1.0 / 60.0);
    tweens.OnAnimate(1.0 / 60.0, 1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_AnimateStepWith1000Tweens);

}  // namespace
