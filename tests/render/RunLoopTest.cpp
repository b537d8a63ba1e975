/*
 * Checks how frames are paced and run, from the time arithmetic up to a real window. The first two
 * tests pass made-up time points to the pacer and the vsync check, so they need no display and do
 * not wait. The fixture's tests open an SDL window, by default on the dummy driver, register a
 * scene with a camera and a probe, and let the run loop drive the engine. The probe's deltas, the
 * frame counts and one pixel read back then show what happened.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/sdl/FramePacer.h"
#include "engine/platform/sdl/RunLoop.h"
#include "engine/platform/sdl/VsyncCheck.h"
#include "engine/platform/sdl/Window.h"
#include "engine/platform/sdl/WindowTarget.h"
#include "engine/render/Camera.h"
#include "engine/render/sdl/Renderer.h"

namespace {

using engine::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

TEST(WindowFramePacer, KeepsASteadyGridAndStartsAgainAfterAStall) {
  FramePacer pacer;
  const Clock::time_point t0{};
  struct Step {
    int finishedAt;  // ms
    int fps;
    int nextStart;  // ms
  };
  // One pacer takes all steps in turn, so each result depends on the ones before. After the start
  // at 35 the grid would go on to 45, but that frame ends at 80, so the grid restarts there and
  // gives 90 next.
  const Step steps[] = {
      {5, 100, 15},   // first frame: one period from now
      {18, 100, 25},  // late by 3 ms: the grid holds
      {26, 100, 35},
      {80, 100, 80},  // stalled past the next start: go at once, from a new grid
      {82, 100, 90},
      {91, 50, 111},  // a new rate starts a new grid
      {95, 0, 95},    // no pacing
  };
  for (const Step& s : steps)
    EXPECT_EQ(pacer.NextFrameStart(t0 + milliseconds(s.finishedAt), s.fps), t0 + milliseconds(s.nextStart))
        << s.finishedAt;
}

TEST(WindowVsyncCheck, FindsPresentsThatDoNotWaitForTheDisplay) {
  const struct {
    const char* what;
    double frameMs;
    int refreshRate;
    bool waits;
  } cases[] = {
      {"a 60 Hz display paces at 16.7 ms", 1000.0 / 60, 60, true},
      {"slow frames are no sign of a broken vsync", 40.0, 60, true},
      {"a 144 Hz display paces at 6.9 ms", 1000.0 / 144, 144, true},
      {"2 ms frames on a 60 Hz display do not wait", 2.0, 60, false},
      {"an unknown rate counts as 60 Hz", 5.0, 0, false},
      {"6.9 ms frames on a 60 Hz display do not wait", 1000.0 / 144, 60, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::VsyncCheck check;
    const Clock::time_point t0{};
    bool said = false;
    for (int i = 0; i <= 2 * engine::VsyncCheck::kFrames; ++i) {
      const auto at = t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(i * c.frameMs));
      // FramePresented stands first so that it is called for every frame; after the || it would be
      // skipped once said is true.
      said = check.FramePresented(at, c.refreshRate) || said;
    }
    EXPECT_EQ(check.waits(), c.waits);
    EXPECT_EQ(said, !c.waits);
  }
}

// Keeps each frame's real delta.
class DeltaProbe : public engine::Component {
 public:
  void OnFrame() override { deltas.push_back(time().realDeltaTime()); }
  std::vector<double> deltas;
};

class WindowRunLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    window = std::make_unique<engine::Window>();
    if (!window->isOpen()) GTEST_SKIP() << "no SDL video driver could open a window here";
    engine.RegisterScene("loop", [](engine::Scene& s) {
      s.CreateObject("camera").AddComponent<engine::Camera>().SetClearColor(engine::Color::FromBytes(0, 128, 0));
      s.CreateObject("probe").AddComponent<DeltaProbe>();
    });
    engine.LoadSceneNow("loop");
    engine.time().SetTargetFrameRate(500);
  }

  engine::Engine engine;
  std::unique_ptr<engine::Window> window;
};

TEST_F(WindowRunLoop, RunsFramesWithMeasuredDeltasAndDrawsIntoTheWindow) {
  engine::WindowTarget target(*window);
  engine.AddSystem<engine::Renderer>(engine, target);
  engine::RunLoop loop(engine, *window);
  loop.Run(3);

  EXPECT_EQ(loop.frames(), 3);
  EXPECT_EQ(engine.time().frameCount(), 3);
  const auto& deltas = engine.scene()->FindFirst<DeltaProbe>()->deltas;
  ASSERT_EQ(deltas.size(), 3u);
  // There is no earlier frame to measure from, so the first delta is the target period, 0.002 s.
  EXPECT_DOUBLE_EQ(deltas[0], 1.0 / 500);
  for (double d : deltas) EXPECT_GT(d, 0.0);
  // Two paced frames take about 4 ms; the limit of 3 ms leaves room for jitter.
  if (!window->vsync()) {
    // Paced at 500 fps, a measured frame lasts at least most of its 2 ms.
    EXPECT_GE(deltas[1] + deltas[2], 0.003);
  }
  Uint8 pixel[4] = {};
  // The middle of a 540 x 960 window; in RGBA32 byte 1 is green, the camera's 128.
  const SDL_Rect one{270, 480, 1, 1};
  ASSERT_EQ(SDL_RenderReadPixels(window->sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, pixel, 4), 0);
  EXPECT_EQ(pixel[1], 128);
}

TEST_F(WindowRunLoop, StopsWhenTheWindowIsClosed) {
  engine::RunLoop loop(engine, *window);
  // Queued before the loop starts, and still one frame is counted.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  loop.Run();
  EXPECT_EQ(loop.frames(), 1);
  EXPECT_TRUE(window->quitRequested());
}

}  // namespace
