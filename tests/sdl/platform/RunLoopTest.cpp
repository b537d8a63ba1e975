/*
 * Checks frame timing first on invented time points and then in a real loop. The pacer tests feed
 * finish times to one FramePacer per case and compare the start it returns, since each answer
 * depends on the frames before it; the vsync test does the same with present times. The
 * WindowRunLoop fixture joins an engine, a small scene and a window on SDL's dummy driver, and
 * RunLoop then drives them with measured time. Its tests read the outcome back from the probe's
 * deltas, the frame counters, the window's pixels and its quit flag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/time/FramePacer.h"
#include "engine/platform/sdl/RunLoop.h"
#include "engine/time/VsyncCheck.h"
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
  // One pacer goes through all the rows, so their order matters. After the start at 15 the grid
  // gives 25 and 35; work ending at 80 has missed 45, so the frame starts at 80 and the next at
  // 90. At 91 the rate drops to 50, which gives 91 + 20 = 111 and not 90 + 20.
  const Step steps[] = {
      {5, 100, 15},   // first frame: one period from now
      {18, 100, 25},  // late by 3 ms: the grid holds
      {26, 100, 35}, {80, 100, 80},  // stalled past the next start: go at once, from a new grid
      {82, 100, 90}, {91, 50, 111},  // a new rate starts a new grid
      {95, 0, 95},    // no pacing
  };
  for (const Step& s : steps)
    EXPECT_EQ(pacer.NextFrameStart(t0 + milliseconds(s.finishedAt), s.fps), t0 + milliseconds(s.nextStart))
        << s.finishedAt;
}

// Microseconds on the pacer's clock, from an arbitrary origin.
Clock::time_point At(long long us) { return Clock::time_point{} + std::chrono::microseconds(us); }

TEST(WindowFramePacer, PutsAFrameHalfAFramePastEachMomentToBeSeenOnTime) {
  // Stands for a call without a moment; the table's real moments are all positive, so it can't be
  // mistaken for one.
  constexpr long long kNone = -1;
  struct Step {
    long long finishedAt;  // us
    long long onTime;      // us, or kNone
    long long nextStart;   // us
  };
  // At 100 fps (10 ms frames); every case begins with a frame at 15 ms (asked at 5 ms).
  const struct {
    const char* what;
    // With 10 ms frames, half a frame is 5 ms and a quarter is 2.5 ms. A moment at 25.5 lies too
    // close behind the grid point at 25, so that frame moves up to 23 and the next goes to 30.5. A
    // moment at 28 leaves the frame at 25 where it is, 3 ms clear, and puts the next at 33. One at
    // 24.8 moves the frame from 25 to 29.8.
    std::vector<Step> steps;
  } cases[] = {
      {"none asked: the grid", {{18000, kNone, 25000}, {26000, kNone, 35000}}},
      {"just after a grid point: that frame goes a quarter frame clear of it, the next half a frame past it",
       {{18000, 25500, 23000}, {24000, 25500, 30500}, {31000, kNone, 40500}}},
      {"well after a grid point: that frame stays, the next goes half a frame past it",
       {{18000, 28000, 25000}, {26000, 28000, 33000}, {34000, kNone, 43000}}},
      {"just before a grid point: that frame waits until half a frame past it",
       {{18000, 24800, 29800}, {31000, kNone, 39800}}},
      {"on a grid point: a frame and a half after the frame before", {{18000, 25000, 30000}}},
      {"two moments within one frame: each its own frame",
       {{18000, 29000, 25000}, {26000, 29000, 34000}, {35500, 36000, 41000}, {42000, kNone, 51000}}},
      {"the second of two moments half a frame apart is shown by the frame past the first",
       {{18000, 29000, 25000}, {26000, 29000, 34000}, {35000, 32000, 44000}}},
      {"a moment already passed, or at the start of the frame just done, changes nothing",
       {{18000, 12000, 25000}, {26000, 25000, 35000}}},
      {"work that ran past the moment: the next frame at once", {{27000, 20000, 27000}, {28000, kNone, 37000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FramePacer pacer;
    // Fixes the common start of the cases: the grid point after 15 ms is 25 ms, and the
    // descriptions in the table are relative to it.
    ASSERT_EQ(pacer.NextFrameStart(At(5000), 100), At(15000));
    for (const Step& s : c.steps) {
      const auto onTime = s.onTime == kNone ? std::nullopt : std::optional<Clock::time_point>(At(s.onTime));
      EXPECT_EQ(pacer.NextFrameStart(At(s.finishedAt), 100, onTime), At(s.nextStart)) << "finished at " << s.finishedAt;
    }
  }
}

TEST(WindowFramePacer, WhereverTheMomentFallsItsFrameIsOnTimeAndTheFramesStaySane) {
  // Cut to whole clock ticks here, so the comparisons below can be exact instead of allowing for
  // floating-point error.
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  const auto work = std::chrono::milliseconds(3);
  // Moments over the two frames after the next one, a 97th of a frame apart (a flight is known
  // longer ahead than that: the frame already on its way is never moved).
  for (int k = 0; k < 2 * 97; ++k) {
    FramePacer pacer;
    std::vector<Clock::time_point> starts{pacer.NextFrameStart(Clock::time_point{}, 60)};
    // The same moment is handed over on every call, also after it has gone by, so this also checks
    // that a passed moment no longer moves the frames. With k = 0 it falls exactly on the second
    // frame's grid point, and that frame then comes one and a half periods after the first.
    const Clock::time_point moment = starts[0] + period + period * k / 97;
    while (starts.size() < 6) starts.push_back(pacer.NextFrameStart(starts.back() + work, 60, moment));
    SCOPED_TRACE("moment " + std::to_string(k) + "/97 of a frame after the second frame's grid point");
    const auto shows = std::find_if(starts.begin(), starts.end(), [&](Clock::time_point s) { return s >= moment; });
    ASSERT_NE(shows, starts.end());
    EXPECT_EQ(*shows, moment + period / 2);
    ASSERT_NE(shows, starts.begin());
    // The frame before must be clearly early, by a quarter of a frame or more, so that small
    // timing errors can't carry it over the moment.
    EXPECT_LE(*(shows - 1), moment - period / 4);
    for (std::size_t i = 1; i < starts.size(); ++i) {
      EXPECT_GE(starts[i] - starts[i - 1], period / 2);
      EXPECT_LE(starts[i] - starts[i - 1], period * 3 / 2);
    }
    // The grid goes on from the frame past the moment.
    EXPECT_EQ(starts.back() - *shows, period * (starts.end() - 1 - shows));
  }
}

TEST(WindowVsyncCheck, FindsPresentsThatDoNotWaitForTheDisplay) {
  // The verdict depends on frame time and refresh rate together: 6.9 ms is right for a 144 Hz
  // display but far too short for the 16.7 ms of a 60 Hz one.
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
    // Runs over 2 * kFrames intervals, and each time is computed from the origin so that rounding
    // doesn't add up.
    for (int i = 0; i <= 2 * engine::VsyncCheck::kFrames; ++i) {
      const auto at =
          t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(i * c.frameMs));
      // The call stands before the || on purpose: the other way round, it would be skipped once
      // said is true and the check would miss the remaining frames.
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
    // The hint has to be set before the window is made, because SDL picks its video driver when
    // video starts.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    window = std::make_unique<engine::Window>();
    if (!window->isOpen()) GTEST_SKIP() << "no SDL video driver could open a window here";
    engine.RegisterScene("loop", [](engine::Scene& s) {
      s.CreateObject("camera").AddComponent<engine::Camera>().SetClearColor(engine::Color::FromBytes(0, 128, 0));
      s.CreateObject("probe").AddComponent<DeltaProbe>();
    });
    engine.LoadSceneNow("loop");
    // A period of 2 ms keeps the tests short and gives the deltas a known scale.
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
  // The first frame has no earlier one to measure from, so it gets the nominal period, 0.002 s;
  // the measured deltas begin with the second.
  EXPECT_DOUBLE_EQ(deltas[0], 1.0 / 500);
  for (double d : deltas) EXPECT_GT(d, 0.0);
  if (!window->vsync()) {
    // Paced at 500 fps, a measured frame lasts at least most of its 2 ms.
    EXPECT_GE(deltas[1] + deltas[2], 0.003);
  }
  Uint8 pixel[4] = {};
  // The middle of the 540 x 960 window. The scene has nothing to draw but the camera's clear
  // colour, so green must read 128; RGBA32 is in byte order, which puts green in pixel[1].
  const SDL_Rect one{270, 480, 1, 1};
  ASSERT_EQ(SDL_RenderReadPixels(window->sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, pixel, 4), 0);
  EXPECT_EQ(pixel[1], 128);
}

TEST_F(WindowRunLoop, StopsWhenTheWindowIsClosed) {
  engine::RunLoop loop(engine, *window);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Queued before the loop starts, so the first frame already finds it; that frame is still
  // counted, and Run, given no frame limit, returns after it.
  SDL_PushEvent(&quit);
  loop.Run();
  EXPECT_EQ(loop.frames(), 1);
  EXPECT_TRUE(window->quitRequested());
}

}  // namespace
