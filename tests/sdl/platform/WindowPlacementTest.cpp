// Where the window opens: 9:16 as tall as the usable screen allows (room left for the title
// bar), up to 540 x 960 and never under 360 x 640; a remembered placement again when it still
// fits a display, brought inside it when the display shrank; the placement file read back as
// written and refused when it is not one. The minimum size holds on the in-memory renderer too.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/platform/sdl/Window.h"
#include "engine/platform/sdl/WindowPlacement.h"

namespace engine {
namespace {

TEST(WindowPlacementTest, TheDefaultWindowIs916AndFitsTheUsableScreenWithItsTitleBar) {
  const struct {
    int usableWidth, usableHeight;
    int width, height;
  } cases[] = {
      {1366, 740, 389, 692},   // a 1366 x 768 laptop with a panel: the title bar stays on screen
      {1920, 1040, 540, 960},  // room for the drawn size: no larger
      {1080, 1880, 540, 960},  // a portrait screen
      {800, 560, 360, 640},    // too small for the minimum: the minimum
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.usableWidth) + "x" + std::to_string(c.usableHeight));
    const WindowPlacement p =
        WindowPlacement::Fitted(0, 0, 28, c.usableWidth, c.usableHeight, 960, Window::kMinWidth, Window::kMinHeight);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_NEAR(static_cast<double>(p.width) / p.height, 9.0 / 16.0, 0.01);
    if (c.height < c.usableHeight) {
      EXPECT_GE(p.y, 28 + WindowPlacement::kFrameRoom / 2);  // its title bar on the screen
      EXPECT_LE(p.y + p.height, 28 + c.usableHeight);
    }
    EXPECT_EQ(p.x, std::max(0, (c.usableWidth - p.width) / 2));
  }
}

TEST(WindowPlacementTest, AnotherLaunchOpensWhereTheLastOneClosedInsideTheScreenThatIsThere) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  const struct {
    const char* name;
    WindowPlacement remembered;
    bool kept;
  } cases[] = {
      {"fits", {0, 30, 40, 400, 700}, true},
      {"off the right edge", {0, usable.w + 500, 40, 400, 700}, false},
      {"on a display that is gone", {5, 30, 40, 400, 700}, false},
      {"smaller than the minimum", {0, 30, 40, 100, 100}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowPlacement p = WindowPlacement::Choose(c.remembered, 960, Window::kMinWidth, Window::kMinHeight);
    if (c.kept) {
      EXPECT_EQ(p, c.remembered);
    }
    EXPECT_GE(p.width, Window::kMinWidth);
    EXPECT_GE(p.height, Window::kMinHeight);
    EXPECT_GE(p.x, usable.x);
    EXPECT_LE(p.x + p.width, usable.x + std::max(usable.w, p.width));
    EXPECT_LT(p.display, SDL_GetNumVideoDisplays());
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(WindowPlacementTest, ThePlacementFileIsReadBackAsWrittenAndAnythingElseIsNone) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("rallybeat-placement-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const WindowPlacement written{1, -20, 35, 405, 720};
  ASSERT_TRUE(written.Save(dir / "window.json"));
  EXPECT_EQ(WindowPlacement::Load(dir / "window.json"), written);
  EXPECT_FALSE(WindowPlacement::Load(dir / "missing.json"));
  for (const char* text : {"", "not json", "[]", R"({"display":0,"x":1,"y":2,"width":400})",
                           R"({"display":0,"x":1,"y":2,"width":-4,"height":700})",
                           R"({"display":0,"x":1,"y":2,"width":"wide","height":700})",
                           R"({"display":0,"x":1,"y":2,"width":400,"height":99999999999})"}) {
    std::ofstream(dir / "bad.json") << text;
    EXPECT_FALSE(WindowPlacement::Load(dir / "bad.json")) << text;
  }
  std::filesystem::remove_all(dir);
}

TEST(WindowPlacementTest, TheWindowOpensWhereItWasAndKeepsItsMinimumOnTheInMemoryRenderer) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  WindowOptions options;
  options.drawInMemory = true;
  options.fitToDisplay = true;
  options.remembered = WindowPlacement{0, 30, 40, 400, 700};
  Window window(options);
  if (!window.isOpen()) GTEST_SKIP() << "no SDL video driver could open a window here";
  ASSERT_TRUE(window.drawsInMemory());
  EXPECT_EQ(window.Placement(), options.remembered);
  int w = 0, h = 0;
  SDL_GetWindowMinimumSize(window.sdlWindow(), &w, &h);
  EXPECT_EQ(w, Window::kMinWidth);
  EXPECT_EQ(h, Window::kMinHeight);
  SDL_SetWindowSize(window.sdlWindow(), 200, 150);
  InputCollector input;
  window.PollEvents(input);
  SDL_GetWindowSize(window.sdlWindow(), &w, &h);
  EXPECT_GE(w, Window::kMinWidth);
  EXPECT_GE(h, Window::kMinHeight);
}

}  // namespace
}  // namespace engine
