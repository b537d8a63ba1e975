/*
 * Checks how SDL events become the engine's input and the window's own state. Events from the
 * small helpers go straight to the window's handler, which updates the shared InputCollector; the
 * tests then take a frame from it and look at pointer, keys and screen size. Resizes, a quit and a
 * dropped file go through SDL's queue and PollEvents instead. Focus changes and dropped files are
 * also told to subscribers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputCollector.h"
#include "engine/platform/sdl/Window.h"

namespace {

using engine::InputCollector;
using engine::InputFrame;
using engine::Key;
using engine::Window;

// Builds a left-button event; which is 0 for an ordinary mouse and SDL_TOUCH_MOUSEID for the copy
// SDL makes of a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, so x and y run from 0 to 1 and are not
// pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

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
  window->PollEvents(input);
  struct Case {
    int x, y;
    float gameX, gameY;
  };
  // At height 960 the scale is 1, so only the left bar is taken off: 300 - 230 = 70. An x of 100
  // lies in that bar and is held at 0; 900 - 230 = 670 and 2000 are held at the last pixel, 539
  // and 959.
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

  SDL_SetWindowSize(window->sdlWindow(), 720, 640);
  window->PollEvents(input);
  f = input.TakeFrame();
  // The area keeps 540:960, so height 640 allows 640 * 540 / 960 = 360 pixels of width; the frame
  // reports the area, not the window's 720.
  EXPECT_EQ(f.screenWidth, 360);
  EXPECT_EQ(f.screenHeight, 640);

  // Smaller than the game's texts can be read in: held at the minimum.
  SDL_SetWindowSize(window->sdlWindow(), 200, 150);
  int w = 0, h = 0;
  // Read from SDL with no poll in between: the minimum already holds when the size is set.
  SDL_GetWindowSize(window->sdlWindow(), &w, &h);
  EXPECT_EQ(w, Window::kMinWidth);
  EXPECT_EQ(h, Window::kMinHeight);
}

TEST_F(WindowInput, OneFingerDrivesThePointerAndTouchMouseCopiesAreIgnored) {
  // In the 540 x 960 window this is 0.5 * 540 = 270 and 0.25 * 960 = 240; the pointer stays with
  // finger 7 until that finger is lifted.
  Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));                       // a second finger
  Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 500, 900, SDL_TOUCH_MOUSEID));  // SDL's copy of a touch
  InputFrame f = input.TakeFrame();
  EXPECT_TRUE(f.pointerDown);
  EXPECT_EQ(f.pointerX, 270.0f);
  EXPECT_EQ(f.pointerY, 240.0f);

  Handle(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
  Handle(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  f = input.TakeFrame();
  EXPECT_EQ(f.pointerX, 135.0f);
  EXPECT_EQ(f.pointerY, 480.0f);

  Handle(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
  // Peek rather than TakeFrame, so that both lifts belong to the same frame.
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
  // Keypad digits and Enter give the same keys as the main ones; keycodes without an engine key,
  // such as F13, give Key::None.
  const Case cases[] = {{SDLK_a, Key::A},         {SDLK_z, Key::Z},         {SDLK_h, Key::H},
                        {SDLK_0, Key::Digit0},    {SDLK_9, Key::Digit9},    {SDLK_KP_3, Key::Digit3},
                        {SDLK_KP_0, Key::Digit0}, {SDLK_SPACE, Key::Space}, {SDLK_RETURN, Key::Enter},
                        {SDLK_KP_ENTER, Key::Enter}, {SDLK_ESCAPE, Key::Escape}, {SDLK_LEFT, Key::Left},
                        {SDLK_DOWN, Key::Down},   {SDLK_F1, Key::F1},       {SDLK_F12, Key::F12},
                        {SDLK_LSHIFT, Key::None}, {SDLK_F13, Key::None}};
  for (const Case& c : cases) EXPECT_EQ(Window::KeyFromKeycode(c.sdl), c.key) << c.sdl;

  Handle(KeyEvent(SDL_KEYDOWN, SDLK_s));
  InputFrame f = input.TakeFrame();
  EXPECT_TRUE(f.keysDown.Has(Key::S) && f.keysHeld.Has(Key::S));
  Handle(KeyEvent(SDL_KEYUP, SDLK_s));
  Handle(KeyEvent(SDL_KEYDOWN, SDLK_s, true));  // a late auto-repeat is not a new press
  // The first TakeFrame used up the real press, so only the repeat could set keysDown here.
  f = input.TakeFrame();
  EXPECT_FALSE(f.keysHeld.Has(Key::S));
  EXPECT_FALSE(f.keysDown.Has(Key::S));
}

TEST_F(WindowInput, LosingFocusReleasesEverythingAndTellsTheGameOnce) {
  std::vector<bool> told;
  window->onFocusChanged.Subscribe(this, 0, [&told](bool focused) { told.push_back(focused); });
  Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  Handle(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
  // Ends the frame with the presses, so the next one shows only what losing focus does.
  input.TakeFrame();

  Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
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

  // A second window is needed because the first one already reports true.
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
  drop.drop.file = SDL_strdup("/home/player/Music/my song.ogg");
  SDL_PushEvent(&drop);
  window->PollEvents(input);
  EXPECT_EQ(listener.files, std::vector<std::string>{"/home/player/Music/my song.ogg"});
  // The listener is a local that dies before the fixture's window, so it must not stay subscribed.
  window->onFileDropped.Unsubscribe(&listener, &Listener::Dropped);
}

}  // namespace
