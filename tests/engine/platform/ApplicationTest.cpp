/*
 * Checks that an application passes on real changes of the pause state and drops repeats, and that
 * it refuses meaningless frame rates with a warning while keeping the last good one.
 */
#include "engine/platform/Application.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PauseListener {
  std::vector<bool> seen;
  void OnPause(bool paused) { seen.push_back(paused); }
};

TEST(Application, NotifyPauseRaisesOnlyWhenTheStateChanges) {
  engine::Application app;
  PauseListener listener;
  app.onPause.Subscribe(&listener, &PauseListener::OnPause);
  EXPECT_FALSE(app.IsPaused());

  // The application starts unpaused, so the first false is silent. The changes come at reports 1,
  // 3 and 5, which gives the listener true, false, true.
  const bool reports[] = {false, true, true, false, false, true};
  const bool pausedAfter[] = {false, true, true, false, false, true};
  for (int i = 0; i < 6; ++i) {
    app.NotifyPause(reports[i]);
    EXPECT_EQ(app.IsPaused(), pausedAfter[i]) << "report " << i;
  }
  EXPECT_EQ(listener.seen, (std::vector<bool>{true, false, true}));
}

TEST(Application, FrameRateAcceptsPositiveOrDisplayRateOnly) {
  engine::Application app;
  EXPECT_EQ(app.TargetFrameRate(), 60);
  EXPECT_EQ(app.Orientation(), engine::ScreenOrientation::Portrait);
  EXPECT_EQ(app.GetSleepTimeout(), engine::SleepTimeout::SystemSetting);

  engine::LogCapture log;
  app.SetTargetFrameRate(engine::Application::kDisplayRate);
  EXPECT_EQ(app.TargetFrameRate(), -1);
  app.SetTargetFrameRate(120);
  // The 120 set just before must outlast the three refusals. The count of three warnings also
  // shows that -1 and 120 were taken without one.
  for (int bad : {0, -2, -60}) app.SetTargetFrameRate(bad);
  EXPECT_EQ(app.TargetFrameRate(), 120);
  EXPECT_EQ(log.Warnings().size(), 3u);
  EXPECT_TRUE(log.Contains("APP: target frame rate -2"));
}

}  // namespace
