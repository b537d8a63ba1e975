// When a run's picture is due: the frames a ScreenshotMoment picks from a screen that comes and
// goes, on frames of 1/60 s whose summed times fall a rounding short of whole seconds.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "scene/run/ScreenWatcher.h"
#include "scene/run/ScreenshotMoment.h"

namespace integration {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The frames (counted from 0) a picture of the pause card is taken on, when the card shows from
// frame `from` for `frames` frames, over 200 frames.
std::vector<int> PicturedFrames(int from, int frames) {
  engine::Engine engine;
  engine.RegisterScene("cards", [](engine::Scene& s) { s.CreateObject("pause").AddComponent<engine::Canvas>(1); });
  engine.LoadSceneNow("cards");
  engine::GameObject& card = *engine.scene()->FindObject("pause");
  ScreenWatcher screens;
  ScreenshotMoment moment = ScreenshotMoment::AtScreen("pause");
  std::vector<int> pictured;
  double seconds = 0.0;
  for (int frame = 0; frame < 200; ++frame, seconds += kFrame) {
    card.SetActive(frame >= from && frame < from + frames);
    screens.Watch(*engine.scene(), seconds);
    if (moment.TakeNow(screens, seconds, -1.0)) pictured.push_back(frame);
  }
  EXPECT_TRUE(moment.done());
  return pictured;
}

TEST(ScreenshotMoment, AScreenIsPicturedAsItShowsAndASecondLaterWhileItStays) {
  struct Case {
    int from, frames;  // it shows from frame `from` for `frames` frames
    std::vector<int> pictured;
  };
  const Case cases[] = {
      {30, 150, {30, 90}},  // 60 frames on: a second, though the summed times say a hair less
      {30, 61, {30, 90}},   // the last frame it shows is the one a second on
      {10, 30, {10}},       // gone after half a second: only as it first showed
      {0, 100, {0, 60}},
  };
  for (const Case& c : cases) EXPECT_EQ(PicturedFrames(c.from, c.frames), c.pictured) << "from frame " << c.from;
}

TEST(ScreenshotMoment, ASongTimeIsPicturedOnceTheSongReachesIt) {
  ScreenWatcher screens;
  ScreenshotMoment moment = ScreenshotMoment::AtSongTime(2.0);
  EXPECT_FALSE(moment.TakeNow(screens, 5.0, -1.0));  // no song yet
  EXPECT_FALSE(moment.TakeNow(screens, 6.0, 1.99));
  EXPECT_FALSE(moment.Waiting(screens));
  EXPECT_TRUE(moment.TakeNow(screens, 7.0, 2.0));
  EXPECT_TRUE(moment.done());
  EXPECT_FALSE(moment.TakeNow(screens, 8.0, 3.0));  // once
}

}  // namespace
}  // namespace integration
