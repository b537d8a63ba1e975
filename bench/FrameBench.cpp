// One frame of a scene with 1000 components that each have fixed-step and frame callbacks.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

class Spinner : public engine::Component {
 public:
  void OnFixedStep() override { angle += 1.0f; }
  void OnFrame() override { transform().SetLocalEulerAngles({0.0f, angle, 0.0f}); }
  float angle = 0.0f;
};

void BM_FrameWith1000Components(benchmark::State& state) {
  engine::Engine engine;
  engine.RegisterScene("bench", [](engine::Scene& s) {
    for (int i = 0; i < 1000; ++i) s.CreateObject("spinner").AddComponent<Spinner>();
  });
  engine.LoadSceneNow("bench");
  engine.RunFrames(2);
  const engine::InputFrame input;
  for (auto _ : state) {
    // 0.02 s per frame: exactly one fixed step and one frame callback per component.
    engine.Frame(0.02, input);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000Components);

}  // namespace
