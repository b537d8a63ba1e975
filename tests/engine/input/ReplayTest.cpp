/*
 * Checks that a recorded run gives the same result when its input, frame times and seed are played
 * back. A live engine fills a recording over 600 frames, the recording goes through its text form,
 * and Play runs both the original and the loaded copy in fresh engines. The results must be
 * exactly equal, and another seed must change them.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputCollector.h"
#include "engine/input/InputRecording.h"

namespace {

// Moves with the pointer while pressed and jitters by random draws on every press: a run whose
// outcome depends on both the input and the seed.
class Wanderer : public engine::Component {
 public:
  void OnFrame() override {
    if (input().pointerDown()) offset += engine().random().Range(-1.0f, 1.0f);
    if (input().pointerPressed()) x = input().pointerPosition().x * 0.01f + offset;
    // This draw comes from the same generator as the offsets, so a lost or extra key press shifts
    // the offset draws that follow.
    if (input().GetKeyDown(engine::Key::S)) Invoke([this] { x *= 2.0f; }, engine().random().Range(0.1f, 0.5f));
  }
  float x = 0.0f;
  float offset = 0.0f;
};

struct RunResult {
  float x, offset;
  double time;
};

RunResult Play(const engine::InputRecording& rec) {
  engine::Engine engine;
  // Seeding comes before the scene loads and the first frame, in the same order as in the recorded
  // run, so the draws start from the same point.
  engine.random().Seed(rec.seed);
  engine.RegisterScene("s", [](engine::Scene& s) { s.CreateObject("w").AddComponent<Wanderer>(); });
  engine.LoadSceneNow("s");
  for (const auto& frame : rec.frames()) engine.Frame(frame.delta, frame.input);
  const auto* w = engine.scene()->FindFirst<Wanderer>();
  // The values are copied out here because the component goes away with the local engine.
  return {w->x, w->offset, engine.time().time()};
}

TEST(Replay, ARecordedRunReplaysExactlyWithItsSeedAndDiffersWithAnother) {
  engine::InputRecording recording;
  recording.seed = 77;
  {
    engine::Engine engine;
    engine.random().Seed(recording.seed);
    // The engine is handed a pointer, so the recording is declared outside this block and outlives
    // it.
    engine.SetRecording(&recording);
    engine.RegisterScene("s", [](engine::Scene& s) { s.CreateObject("w").AddComponent<Wanderer>(); });
    engine.LoadSceneNow("s");
    engine::InputCollector pointer;
    for (int i = 0; i < 600; ++i) {
      // Each 50-frame cycle presses at 5, moves from 6 to 29 and releases at 30, giving 12 presses
      // over the run.
      if (i % 50 == 5) pointer.PointerPressed(static_cast<float>(i), 100);
      if (i % 50 == 30) pointer.PointerReleased(static_cast<float>(i), 100);
      if (i % 50 > 5 && i % 50 < 30) pointer.PointerMoved(static_cast<float>(i * 3 % 540), 100);
      if (i == 200) pointer.KeyPressed(engine::Key::S);
      if (i == 201) pointer.KeyReleased(engine::Key::S);
      // Two frame lengths are mixed, so a replay that assumed a constant step would end at a
      // different time.
      engine.Frame(i % 3 ? 1.0 / 60.0 : 1.0 / 58.0, pointer.TakeFrame());
    }
  }
  ASSERT_EQ(recording.size(), 600u);
  engine::InputRecording loaded;
  std::string error;
  ASSERT_TRUE(engine::InputRecording::FromText(recording.ToText(), loaded, &error)) << error;

  const RunResult first = Play(recording);
  const RunResult replayed = Play(loaded);
  EXPECT_EQ(replayed.x, first.x);
  EXPECT_EQ(replayed.offset, first.offset);
  EXPECT_EQ(replayed.time, first.time);

  // The input stays the same, so only the random draws can change the offset.
  loaded.seed = 78;
  EXPECT_NE(Play(loaded).offset, first.offset) << "the seed matters to this run";
}

}  // namespace
