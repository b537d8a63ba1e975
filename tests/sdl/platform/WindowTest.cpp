/*
 * Tests how the window turns SDL events into input and how it gets its picture on screen. The
 * input tests build events by hand, pass them to the window directly or through SDL's queue, and
 * read the result from the collector one frame at a time. The drawing tests check the choice
 * between accelerated and in-memory drawing from plain strings and a made-up device directory. The
 * in-memory fixture then renders one scene into the window's own surface, so that the pixels can
 * be compared with an offscreen picture and with a saved screenshot.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/InputCollector.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/Window.h"
#include "engine/platform/sdl/WindowDrawing.h"
#include "engine/platform/sdl/WindowTarget.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "tests/sdl/render/RenderSceneFixture.h"

namespace {

using engine::InputCollector;
using engine::InputFrame;
using engine::Key;
using engine::Window;
using engine::WindowDrawing;

// The which field tells a real mouse from SDL's imitation of one: 0 here is an ordinary mouse,
// while SDL_TOUCH_MOUSEID marks events made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, not in pixels as for the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Only the keycode is filled in and the scancode stays zero, so these events test a mapping by
// keycode.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

class WindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // A display-less run uses SDL's dummy driver unless the environment picks another.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    window = std::make_unique<Window>();
    if (!window->isOpen()) GTEST_SKIP() << "no SDL video driver could open a window here";
  }
  void Handle(const SDL_Event& e) { window->HandleEvent(e, input); }

  std::unique_ptr<Window> window;
  InputCollector input;
};

TEST_F(WindowInput, MouseDrivesThePointerInPixelsOfTheLetterboxedArea) {
  // Takes in whatever opening the window left in SDL's queue, so that the press below isn't mixed
  // with it.
  window->PollEvents(input);
  Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  InputFrame f = input.TakeFrame();
  EXPECT_EQ(f.pointerX, 100.0f);
  EXPECT_EQ(f.pointerY, 200.0f);
  EXPECT_TRUE(f.pointerDown && f.pointerPressed);
  EXPECT_EQ(f.screenWidth, 540);
  EXPECT_EQ(f.screenHeight, 960);

  // 1000 x 960: the game area is 540 wide from x = 230.
  SDL_SetWindowSize(window->sdlWindow(), 1000, 960);
  // The resize has to be polled before the moves, which are then mapped by the new letterbox.
  window->PollEvents(input);
  struct Case {
    int x, y;
    float gameX, gameY;
  };
  // The bar is (1000 - 540) / 2 = 230 wide, so x = 300 becomes 70. Points in the bars or beyond
  // the window are held to the nearest game pixel: 100 - 230 is below zero and gives 0, while 900
  // - 230 = 670 gives 539, the last column.
  for (const Case c : {Case{300, 100, 70, 100}, Case{100, 100, 0, 100}, Case{900, 2000, 539, 959}}) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = c.x;
    move.motion.y = c.y;
    Handle(move);
    f = input.TakeFrame();
    EXPECT_EQ(f.pointerX, c.gameX) << c.x << "," << c.y;
    EXPECT_EQ(f.pointerY, c.gameY) << c.x << "," << c.y;
  }
  Handle(MouseButton(SDL_MOUSEBUTTONUP, 300, 100));
  f = input.TakeFrame();
  EXPECT_TRUE(f.pointerUp);
  EXPECT_FALSE(f.pointerPressed);

  // Now the height is the limit: 640 rows allow 640 * 9 / 16 = 360 columns.
  SDL_SetWindowSize(window->sdlWindow(), 720, 640);
  window->PollEvents(input);
  f = input.TakeFrame();
  EXPECT_EQ(f.screenWidth, 360);
  EXPECT_EQ(f.screenHeight, 640);

  // Smaller than the game's texts can be read in: held at the minimum.
  SDL_SetWindowSize(window->sdlWindow(), 200, 150);
  // No events are polled in between: the size must already be right when SDL_SetWindowSize
  // returns.
  int w = 0, h = 0;
  SDL_GetWindowSize(window->sdlWindow(), &w, &h);
  EXPECT_EQ(w, Window::kMinWidth);
  EXPECT_EQ(h, Window::kMinHeight);
}

TEST_F(WindowInput, OneFingerDrivesThePointerAndTouchMouseCopiesAreIgnored) {
  // The first finger down takes the pointer and keeps it until it lifts. Its place is 0.5 * 540 =
  // 270 and 0.25 * 960 = 240; had the second finger or the mouse copy got through, the position
  // would differ.
  Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));                       // a second finger
  Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 500, 900, SDL_TOUCH_MOUSEID));  // SDL's copy of a touch
  InputFrame f = input.TakeFrame();
  EXPECT_TRUE(f.pointerDown);
  EXPECT_EQ(f.pointerX, 270.0f);
  EXPECT_EQ(f.pointerY, 240.0f);

  // The other finger moves first and must leave no trace: the expected 135 and 480 are 0.25 * 540
  // and 0.5 * 960, from finger 7 alone.
  Handle(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
  Handle(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  f = input.TakeFrame();
  EXPECT_EQ(f.pointerX, 135.0f);
  EXPECT_EQ(f.pointerY, 480.0f);

  Handle(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
  EXPECT_TRUE(input.Peek().pointerPressed) << "only the first finger releases the pointer";
  Handle(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
  f = input.TakeFrame();
  EXPECT_TRUE(f.pointerUp);
  EXPECT_FALSE(f.pointerPressed);
}

TEST_F(WindowInput, KeysBecomeEngineKeys) {
  struct Case {
    SDL_Keycode sdl;
    Key key;
  };
  // Keypad digits and the keypad's Enter share the keys of the main block, and keys the engine has
  // no name for give Key::None.
  const Case cases[] = {{SDLK_a, Key::A},           {SDLK_z, Key::Z},
                        {SDLK_h, Key::H},           {SDLK_0, Key::Digit0},
                        {SDLK_9, Key::Digit9},      {SDLK_KP_3, Key::Digit3},
                        {SDLK_KP_0, Key::Digit0},   {SDLK_SPACE, Key::Space},
                        {SDLK_RETURN, Key::Enter},  {SDLK_KP_ENTER, Key::Enter},
                        {SDLK_ESCAPE, Key::Escape}, {SDLK_LEFT, Key::Left},
                        {SDLK_DOWN, Key::Down},     {SDLK_F1, Key::F1},
                        {SDLK_F12, Key::F12},       {SDLK_LSHIFT, Key::None},
                        {SDLK_F13, Key::None}};
  for (const Case& c : cases) EXPECT_EQ(Window::KeyFromKeycode(c.sdl), c.key) << c.sdl;

  Handle(KeyEvent(SDL_KEYDOWN, SDLK_s));
  InputFrame f = input.TakeFrame();
  EXPECT_TRUE(f.keysDown.Has(Key::S) && f.keysHeld.Has(Key::S));
  Handle(KeyEvent(SDL_KEYUP, SDLK_s));
  // Comes after the release, so taking it for a press would leave S held with no further key-up to
  // let it go.
  Handle(KeyEvent(SDL_KEYDOWN, SDLK_s, true));  // a late auto-repeat is not a new press
  f = input.TakeFrame();
  EXPECT_FALSE(f.keysHeld.Has(Key::S));
  EXPECT_FALSE(f.keysDown.Has(Key::S));
}

TEST_F(WindowInput, LosingFocusReleasesEverythingAndTellsTheGameOnce) {
  std::vector<bool> told;
  window->onFocusChanged.Subscribe(this, 0, [&told](bool focused) { told.push_back(focused); });
  Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  Handle(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
  // Uses up the frame with the presses, so the next one shows only what losing the focus did.
  input.TakeFrame();

  Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  // The repeated loss must not reach the listener: three focus events lead to two calls, false and
  // then true.
  Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  const InputFrame f = input.TakeFrame();
  EXPECT_TRUE(f.pointerUp);
  EXPECT_FALSE(f.pointerPressed);
  EXPECT_TRUE(f.keysHeld.Empty());
  EXPECT_FALSE(window->focused());
  Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_EQ(told, (std::vector<bool>{false, true}));
  EXPECT_TRUE(window->focused());
}

TEST_F(WindowInput, ClosingTheWindowAsksToQuit) {
  EXPECT_FALSE(window->quitRequested());
  Handle(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_TRUE(window->quitRequested());

  // A second window is needed because the first one's quit flag is already set. This one gets the
  // application-wide SDL_QUIT through the event queue instead of a close event of its own.
  Window other;
  ASSERT_TRUE(other.isOpen());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  other.PollEvents(input);
  EXPECT_TRUE(other.quitRequested());
}

TEST_F(WindowInput, ADroppedFileIsHandedOnByItsPath) {
  struct Listener {
    std::vector<std::string> files;
    void Dropped(const std::string& file) { files.push_back(file); }
  } listener;
  window->onFileDropped.Subscribe(&listener, &Listener::Dropped);
  // As SDL delivers it: the path in memory the handler frees.
  SDL_Event drop{};
  drop.type = SDL_DROPFILE;
  // SDL_strdup takes the memory from SDL's own allocator, which is what a handler of drop events
  // must free it with; a string literal here could not be freed. The space in the name checks that
  // the path stays in one piece.
  drop.drop.file = SDL_strdup("/home/player/Music/my song.ogg");
  SDL_PushEvent(&drop);
  window->PollEvents(input);
  EXPECT_EQ(listener.files, std::vector<std::string>{"/home/player/Music/my song.ogg"});
  // The listener is a local of this test while the window lives until the fixture goes, so the
  // subscription must end before the listener does.
  window->onFileDropped.Unsubscribe(&listener, &Listener::Dropped);
}

TEST(WindowDrawingChoice, DrawsInMemoryWhereTheGpuIsNotRealOrWhenAsked) {
  using Way = WindowDrawing::Way;
  // The renderer's name and the OpenGL string are judged together. The word LLVM alone proves
  // nothing, as it also appears in the string of a hardware driver below, and a request for memory
  // drawing wins even over a real GPU.
  struct Case {
    bool asked;
    const char* renderer;
    const char* gl;
    Way way;
  } cases[] = {
      {false, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", Way::InMemory},
      {false, "opengles2", "softpipe", Way::InMemory},
      {false, "opengl", "Mesa X11 swrast", Way::InMemory},
      {false, "opengl", "Software Rasterizer", Way::InMemory},
      {false, "opengl", "SWR (LLVM 12.0.1, 256 bits)", Way::InMemory},
      {false, "", "", Way::InMemory},          // no accelerated renderer
      {false, "software", "", Way::InMemory},  // SDL_RENDER_DRIVER=software
      {true, "opengl", "NVIDIA GeForce RTX 3060/PCIe/SSE2", Way::InMemory},
      // Real GPUs, Mesa's hardware drivers built with LLVM among them.
      {false, "opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", Way::Accelerated},
      {false, "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Way::Accelerated},
      {false, "opengles2", "Mali-G52", Way::Accelerated},
      {false, "opengl", "", Way::Accelerated},  // the string could not be read: trust the driver
  };
  for (const Case& c : cases) {
    const WindowDrawing::Choice choice = WindowDrawing::Choose(c.asked, c.renderer, c.gl);
    EXPECT_EQ(choice.way, c.way) << c.renderer << " / " << c.gl;
    EXPECT_FALSE(choice.why.empty());
  }
  // The reason names both the renderer and the OpenGL string it was judged by, so the log shows
  // what led to the choice.
  EXPECT_EQ(WindowDrawing::Choose(false, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)").why,
            "drawing in memory: the OpenGL of opengl is llvmpipe (LLVM 15.0.6, 256 bits), which rasterises on the CPU");
}

TEST(WindowDrawingChoice, AGpuDeviceIsADrmNvidiaOrWslNode) {
  namespace fs = std::filesystem;
  const fs::path devices = fs::path(RB_TEST_BINARY_DIR) / "fake-dev";
  // Clears what an interrupted run may have left, since a leftover node would make the first
  // expectation fail.
  fs::remove_all(devices);
  fs::create_directories(devices / "dri");
  // An unrelated node and an empty dri directory must not count as a GPU. Ordinary files serve as
  // nodes here, so the check can go only by where they are and what they are called.
  std::FILE* made = std::fopen((devices / "null").c_str(), "w");
  ASSERT_NE(made, nullptr);
  std::fclose(made);
  EXPECT_FALSE(WindowDrawing::HasGpuDevice(devices.string()));
  EXPECT_FALSE(WindowDrawing::HasGpuDevice((devices / "missing").string()));
  for (const char* node : {"dri/renderD128", "dri/card0", "nvidia0", "dxg"}) {
    std::FILE* file = std::fopen((devices / node).c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(WindowDrawing::HasGpuDevice(devices.string())) << node;
    // Removed before the next one is made, so each node has to be recognised by itself.
    fs::remove(devices / node);
  }
  fs::remove_all(devices);
}

// The window drawn in memory: SDL's dummy driver gives a window surface in XRGB, as X11 does at
// depth 24, and no accelerated renderer.
// The offscreen target and its renderer are the fixture's; the window (540 x 960 too) has its own.
class WindowInMemory : public render_test::RenderSceneTest {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    window = std::make_unique<Window>();
    if (!window->isOpen()) GTEST_SKIP() << "no SDL video driver could open a window here";
    windowTarget = std::make_unique<engine::WindowTarget>(*window);
    windowRenderer = std::make_unique<engine::Renderer>(*windowTarget);
    // The comparison with the offscreen picture needs the same light in both renderers, or the
    // cube's faces would be shaded differently.
    windowRenderer->composer().SetLight({{0, 0, -1}, 1.0f});
    Build([](engine::Scene& s) {
      AddCube(s, {0, 0, 5}, engine::Color::FromBytes(220, 20, 20));
      auto& hud = s.CreateObject("hud");
      hud.AddComponent<engine::Canvas>();
      // Half-transparent over the cube and the sky: blending reads the surface back.
      AddElement(s, hud, {40, 380, 460, 200})
          .AddComponent<engine::UIImage>()
          .SetColor(engine::Color::FromBytes(30, 200, 60).WithAlpha(0.5f));
      AddElement(s, hud, {40, 100, 460, 80})
          .AddComponent<engine::UIText>("RALLY", 64)
          .SetColor(engine::Color::FromBytes(250, 230, 40));
    });
  }
  void DrawWindow() {
    windowRenderer->Render(engine.scene());
    windowTarget->Present();
  }
  // The colour the window's surface shows at (x, y), alpha set.
  render_test::Bytes Shown(int x, int y) const {
    // Asked for anew each time, because a resize makes the window's earlier surface invalid.
    SDL_Surface* s = SDL_GetWindowSurface(window->sdlWindow());
    Uint32 pixel = 0;
    // Rows are pitch bytes apart, which may be more than the width times 4. The surface has no
    // alpha channel, so 255 is filled in below to make the result comparable with the offscreen
    // pixels.
    std::memcpy(&pixel, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, sizeof pixel);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    return {r, g, b, 255};
  }

  // Members are destroyed in reverse order: the renderer goes before the target it draws to, and
  // the target before its window.
  std::unique_ptr<Window> window;
  std::unique_ptr<engine::WindowTarget> windowTarget;
  std::unique_ptr<engine::Renderer> windowRenderer;
};

TEST_F(WindowInMemory, TheRendererDrawsIntoTheWindowsOwnPixels) {
  ASSERT_TRUE(window->drawsInMemory());
  EXPECT_FALSE(window->vsync());
  SDL_Surface* shown = SDL_GetWindowSurface(window->sdlWindow());
  SDL_Surface* drawn = windowTarget->softwareSurface();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->format->format, SDL_PIXELFORMAT_ARGB8888);
  // The same address means no copy is made: the ARGB surface is a view of the window's XRGB
  // memory, in which the colours lie in the same bits.
  EXPECT_EQ(drawn->pixels, shown->pixels);
  EXPECT_EQ(windowTarget->softwareSurface(), drawn);  // one view while the surface stays

  // The same picture, pixel for pixel, as the offscreen target draws.
  DrawWindow();
  Draw();
  ASSERT_EQ(windowTarget->width(), target.width());
  ASSERT_EQ(windowTarget->height(), target.height());
  // Differences are counted so that a mismatch gives one failure, not up to 540 * 960 = 518400 of
  // them.
  int differing = 0;
  for (int y = 0; y < target.height(); ++y)
    for (int x = 0; x < target.width(); ++x) differing += Shown(x, y) != Pixel(x, y);
  EXPECT_EQ(differing, 0);
  // Two blank pictures would match as well, so one point is checked for the sky's colour.
  EXPECT_EQ(Shown(270, 300), render_test::kSky);
}

// A frame showing what the window already shows is left out, and the surface keeps the picture;
// a change, a screenshot asked for, or a lost picture draws it again.
TEST_F(WindowInMemory, AFrameThatWouldDrawThePictureShownIsLeftOut) {
  windowRenderer->SetLeavesOutUnchangedFrames(true);
  // The pointer stays good through this test because the window is never resized.
  SDL_Surface* shown = SDL_GetWindowSurface(window->sdlWindow());
  // Marks the top left pixel. A frame that is drawn paints over the mark and one that is left out
  // keeps it, which shows from outside whether drawing took place.
  auto scribble = [&] { static_cast<Uint32*>(shown->pixels)[0] = 0x00123456u; };
  auto scribbled = [&] { return static_cast<const Uint32*>(shown->pixels)[0] == 0x00123456u; };
  windowRenderer->Render(engine.scene());
  scribble();
  windowRenderer->Render(engine.scene());
  EXPECT_EQ(windowRenderer->framesLeftOut(), 1u);
  EXPECT_TRUE(scribbled()) << "left out: nothing drawn over the surface";

  // One step in one channel, from 60 to 61, is enough to count as a change.
  engine.scene()->FindAll<engine::UIImage>().front()->SetColor(engine::Color::FromBytes(30, 200, 61).WithAlpha(0.5f));
  windowRenderer->Render(engine.scene());
  EXPECT_EQ(windowRenderer->framesLeftOut(), 1u) << "a colour changed";
  EXPECT_FALSE(scribbled());

  scribble();
  const std::filesystem::path file = std::filesystem::path(RB_TEST_BINARY_DIR) / "window-unchanged.png";
  // The scene is the same as in the frame before, so only the request can cause this drawing.
  windowTarget->CaptureNextFrame(file.string());
  windowRenderer->Render(engine.scene());
  EXPECT_FALSE(scribbled()) << "a screenshot asked for is drawn";
  EXPECT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove(file);

  scribble();
  // Exposure means that the window's content has to be painted again. The event goes through SDL's
  // queue, as it would from the desktop.
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&exposed);
  engine::InputCollector input;
  window->PollEvents(input);
  windowRenderer->Render(engine.scene());
  EXPECT_FALSE(scribbled()) << "the desktop lost the picture";
  // The loss is made good by one drawing; after it, the unchanged scene is left out again, which
  // brings the count from 1 to 2.
  windowRenderer->Render(engine.scene());
  EXPECT_EQ(windowRenderer->framesLeftOut(), 2u);
}

TEST_F(WindowInMemory, AResizedWindowDrawsOnItsNewSurfaceWithBarsAndItsScreenshotShowsThem) {
  // Draws once at the old size first, so that the target already has a view of the old surface and
  // must replace it after the resize.
  DrawWindow();
  SDL_SetWindowSize(window->sdlWindow(), 900, 1000);
  engine::InputCollector input;
  window->PollEvents(input);
  DrawWindow();
  SDL_Surface* drawn = windowTarget->softwareSurface();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->pixels, SDL_GetWindowSurface(window->sdlWindow())->pixels);
  EXPECT_EQ(drawn->w, 900);
  EXPECT_EQ(drawn->h, 1000);
  EXPECT_EQ(windowTarget->width(), 900);
  // 9:16 in 1000 rows is 562.5 columns: bars of 168 either side.
  EXPECT_EQ(Shown(100, 500), (render_test::Bytes{0, 0, 0, 255}));
  // The picture ends at about 168 + 562 = 730, so column 800 lies in the right bar as column 100
  // does in the left one.
  EXPECT_EQ(Shown(800, 500), (render_test::Bytes{0, 0, 0, 255}));
  EXPECT_EQ(Shown(450, 60), render_test::kSky);

  const std::filesystem::path file = std::filesystem::path(RB_TEST_BINARY_DIR) / "window-in-memory.png";
  // Without this, a file from an earlier run could be loaded and hide that no new one was written.
  std::filesystem::remove(file);
  windowTarget->CaptureNextFrame(file.string());
  DrawWindow();
  engine::SdlHandle<SDL_Surface> loaded(IMG_Load(file.string().c_str()));
  ASSERT_TRUE(loaded) << IMG_GetError();
  EXPECT_EQ(loaded->w, 900);
  EXPECT_EQ(loaded->h, 1000);
  // The loaded image may have another pixel layout, so it is converted to four bytes in the order
  // red, green, blue, alpha before single bytes are read.
  engine::SdlHandle<SDL_Surface> rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  ASSERT_TRUE(rgba);
  auto saved = [&rgba](int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return render_test::Bytes{p[0], p[1], p[2], p[3]};
  };
  // One point in a bar, one in the sky and two further down the middle column. Shown gives alpha
  // 255, so the saved pixels must be opaque as well as equal in colour.
  for (const auto& [x, y] : {std::pair{100, 500}, std::pair{450, 60}, std::pair{450, 500}, std::pair{450, 900}})
    EXPECT_EQ(saved(x, y), Shown(x, y)) << x << "," << y;
}

}  // namespace
