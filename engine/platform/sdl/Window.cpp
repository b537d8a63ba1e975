/*
 * Owns the SDL window, its renderer and the controllers, and turns SDL's events into game input.
 * The constructor starts video, opens the window, then picks a GPU or in-memory renderer; if a
 * step fails, the reason is kept in error_ and no window remains. Each frame PollEvents drains the
 * queue through HandleEvent, which feeds the InputCollector, raises the focus, minimised and
 * file-drop events, and sets flags such as quit_. Pointer positions pass from window units to
 * drawable pixels to the letterboxed game area.
 */
#include "engine/platform/sdl/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL_opengl.h>

#include "engine/base/Log.h"
#include "engine/platform/sdl/WindowDrawing.h"
#include "engine/render/Letterbox.h"

namespace engine {

namespace {

// Seconds from an event's SDL timestamp to the poll that read it (never negative).
float PressAge(std::uint32_t polledAt, std::uint32_t eventAt) {
  // An event can arrive while the queue is being drained, after polledAt was read; the unsigned
  // subtraction would then wrap to a huge age, so it counts as 0. Polled at 1000 ms, a press
  // stamped 984 is 0.016 s old.
  return eventAt < polledAt ? static_cast<float>(polledAt - eventAt) / 1000.0f : 0.0f;
}

// The drivers that show a window on the desktop the environment names, most native first.
const char* DesktopDrivers() {
#if defined(__EMSCRIPTEN__)
  return "emscripten";  // the page's canvas
#endif
  const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
  const bool x11 = std::getenv("DISPLAY") != nullptr;
  if (wayland && x11) return "wayland,x11";
  if (wayland) return "wayland";
  // Also the answer when neither variable is set, so SDL tries a real display instead of falling
  // back to a driver that shows nothing.
  return "x11";
}

std::string RendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "";
}

// GL_RENDERER of the OpenGL context SDL's renderer `rendererName` just made current; empty when
// that renderer does not draw with OpenGL.
std::string CurrentGlRenderer(const std::string& rendererName) {
  // The prefix test takes in "opengl" as well as "opengles2". glGetString is looked up through
  // SDL, so nothing here links to an OpenGL library, and it needs a current context to answer.
  if (rendererName.rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext()) return {};
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* text = getString ? getString(GL_RENDERER) : nullptr;
  return text ? reinterpret_cast<const char*>(text) : "";
}

// SDL's software renderer by its index, so that no SDL_RENDER_DRIVER hint can swap it.
int SoftwareDriverIndex() {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0) return i;
  }
  // SDL_CreateRenderer reads -1 as "the first driver that suits", so a missing software driver
  // still leaves it a choice.
  return -1;
}

bool IsInvisibleDriver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

// Only records and logs the reason; the caller must still return and leave the window unset.
void Window::Fail(std::string why) {
  error_ = std::move(why);
  Log::Info("WINDOW: no window: " + error_);
}

bool Window::StartVideo(const Options& options) {
  // SDL reads the class and the app id from these when it makes the window.
  if (!options.appId.empty()) {
    ::setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
  }
  // A driver asked for by name is used as asked; otherwise only a desktop's own.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the environment or the program
  if (!asked || !*asked) SDL_SetHint(SDL_HINT_VIDEODRIVER, DesktopDrivers());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const char* display = std::getenv("DISPLAY");
    Fail(std::string("the display") + (display ? std::string(" DISPLAY=") + display : std::string()) +
         " cannot be opened: " + SDL_GetError());
    return false;
  }
  // Set before the driver check below, so the destructor shuts video down even when that check
  // refuses the driver.
  videoStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  // An invisible driver is accepted only if the request named it, alone or in a list such as
  // "x11,offscreen".
  if (IsInvisibleDriver(driver) && !(asked && std::strstr(asked, driver))) {
    Fail(std::string("only SDL's ") + driver + " video driver started, which shows nothing");
    return false;
  }
  return true;
}

// In hertz; 0 when there is no window or SDL does not know, which callers must treat as unknown.
int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  if (!window_ || SDL_GetWindowDisplayMode(window_.get(), &mode) != 0) return 0;
  return mode.refresh_rate;
}

// Each early return leaves window_ and renderer_ empty, and the methods below check for that
// before they call SDL.
Window::Window(const Options& options) {
  if (!StartVideo(options)) return;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int width = std::max(kMinWidth, options.width), height = std::max(kMinHeight, options.height);
  // The placement replaces both the centred position and the requested size.
  if (options.fitToDisplay) {
    const WindowPlacement placement =
        WindowPlacement::Choose(options.remembered, std::max(kMinHeight, options.height), kMinWidth, kMinHeight);
    x = placement.x;
    y = placement.y;
    width = placement.width;
    height = placement.height;
  }
#if defined(__EMSCRIPTEN__)
  // SDL's 2D renderer draws no depth; without this the page's WebGL canvas carries a depth
  // buffer that the browser clears every frame, on the CPU where WebGL has no GPU.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
  // With high DPI allowed, the drawable may hold more pixels than the window has units, so event
  // positions must go through ToDrawable.
  window_.reset(
      SDL_CreateWindow(options.title.c_str(), x, y, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) {
    Fail(std::string("the window could not be opened: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowMinimumSize(window_.get(), kMinWidth, kMinHeight);
  if (options.icon) SDL_SetWindowIcon(window_.get(), options.icon);
  if (!MakeRenderer(options)) {
    window_.reset();
    return;
  }
  // Again: a renderer that remade the window (the in-memory one after the GPU's) loses the hint.
  SDL_SetWindowMinimumSize(window_.get(), kMinWidth, kMinHeight);
  KeepMinimumSize();
  // Made last, so controllers are opened only for a window that works; HandleEvent and SetFocus
  // check for null because of the early returns.
  gamepads_ = std::make_unique<Gamepads>(options.controllerMappings);
}

// Tries the GPU first unless told not to or no device is found, then lets WindowDrawing judge what
// SDL really gave. Only the in-memory choice makes a second renderer. False means that renderer_
// is empty and error_ is set; the caller then drops the window.
bool Window::MakeRenderer(const Options& options) {
  std::string name, gl;
  const bool gpu = options.drawInMemory || WindowDrawing::HasGpuDevice();
  if (!options.drawInMemory && gpu) {
    // Should the OpenGL found rasterise on the CPU after all, it is left at once; Mesa's
    // llvmpipe then makes none of its drawing threads for the moment it lives.
    const bool threadsSet = std::getenv("LP_NUM_THREADS") != nullptr;
    if (!threadsSet) setenv("LP_NUM_THREADS", "0", 0);
    Uint32 wanted = SDL_RENDERER_ACCELERATED;
    if (options.vsync) wanted |= SDL_RENDERER_PRESENTVSYNC;
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, wanted));
    // If creation failed, both names stay empty and the choice below is made from that.
    if (renderer_) {
      name = RendererName(renderer_.get());
      gl = CurrentGlRenderer(name);
    }
    // Undone only if it was set here, so a value from the user's environment survives.
    if (!threadsSet) unsetenv("LP_NUM_THREADS");
  }
  const WindowDrawing::Choice choice =
      gpu ? WindowDrawing::Choose(options.drawInMemory, name, gl)
          : WindowDrawing::Choice{WindowDrawing::Way::InMemory,
                                  "drawing in memory: the machine has no GPU device (no /dev/dri, NVIDIA or WSL node)"};
  inMemory_ = choice.way == WindowDrawing::Way::InMemory;
  if (inMemory_) {
    // SDL allows one renderer per window, so the GPU's must be gone before the software one is
    // created.
    renderer_.reset();
    // The window's surface as the desktop gives it (shared memory on X11), not a texture that
    // SDL would upload through the very OpenGL the window left.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_.reset(SDL_CreateRenderer(window_.get(), SoftwareDriverIndex(), 0));
  }
  if (!renderer_) {
    Fail(std::string("no renderer for the window: ") + SDL_GetError());
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_.get(), &info);
  // Only an accelerated renderer that kept the request is trusted to pace the frames.
  vsync_ = !inMemory_ && options.vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  std::string surface;
  if (const SDL_Surface* own = inMemory_ ? SDL_GetWindowSurface(window_.get()) : nullptr)
    surface = std::string(", on its ") + SDL_GetPixelFormatName(own->format->format) + " surface";
  Log::Info("RENDER: the window is " + choice.why + surface + (vsync_ ? ", vsync" : ", frames paced by the game"));
  return true;
}

// Reverse order of creation: the renderer draws into the window, and both need the video
// subsystem, which is shut down last and only if it started.
Window::~Window() {
  gamepads_.reset();
  renderer_.reset();
  window_.reset();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In pixels, not window units; 0 without a renderer.
int Window::drawableWidth() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return h;
}

// Worked out afresh on each call, so it follows a resize without any stored state to update.
Rect Window::gameArea() const { return Letterbox::Fit(drawableWidth(), drawableHeight()); }

// In a window 800 units wide with 1600 pixels, x = 100 becomes 200. A side of size 0 keeps a scale
// of 1 rather than dividing by zero.
Vec2 Window::ToDrawable(float windowX, float windowY) const {
  int windowW = 0, windowH = 0;
  if (window_) SDL_GetWindowSize(window_.get(), &windowW, &windowH);
  const float sx = windowW > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(windowW) : 1.0f;
  const float sy = windowH > 0 ? static_cast<float>(drawableHeight()) / static_cast<float>(windowH) : 1.0f;
  return {windowX * sx, windowY * sy};
}

// Relative to the game area's corner and clamped to its last pixel, so a drag that leaves the area
// stays on its edge. With the area at x = 100 and 600 wide, pixel 50 gives 0 and pixel 750 gives
// 599. The inner max keeps the upper bound from falling below 0 for an empty area, which
// std::clamp does not allow.
Vec2 Window::ToGameArea(float windowX, float windowY) const {
  const Vec2 p = ToDrawable(windowX, windowY);
  const Rect area = gameArea();
  return {std::clamp(p.x - area.x, 0.0f, std::max(0.0f, area.width - 1.0f)),
          std::clamp(p.y - area.y, 0.0f, std::max(0.0f, area.height - 1.0f))};
}

// Tests the position before clamping; after ToGameArea a point on the bars could not be told from
// one on the edge.
bool Window::InGameArea(float windowX, float windowY) const {
  return gameArea().Contains(ToDrawable(windowX, windowY));
}

void Window::SetFullscreen(bool fullscreen) {
  // Asks SDL for the present state rather than a stored flag, so a change made by the desktop is
  // taken into account.
  if (!window_ || fullscreen == this->fullscreen()) return;
  if (SDL_SetWindowFullscreen(window_.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("WINDOW: cannot ") + (fullscreen ? "fill the screen: " : "leave fullscreen: ") +
                 SDL_GetError());
}

bool Window::fullscreen() const {
  // SDL's desktop-fullscreen flag includes the plain fullscreen bit, so testing for any shared bit
  // is true in both modes.
  return window_ && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// The game area's size goes in before the events, whose pointer positions are relative to it. The
// clock is read once, before draining, so all presses of this poll are aged against the same
// moment.
void Window::PollEvents(InputCollector& input) {
  const Rect area = gameArea();
  input.ScreenResized(static_cast<int>(area.width), static_cast<int>(area.height));
  polledAt_ = SDL_GetTicks();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event, input);
}

std::optional<WindowPlacement> Window::Placement() const {
  if (!window_) return std::nullopt;
  const Uint32 flags = SDL_GetWindowFlags(window_.get());
  // In these states the position and size are not those of the ordinary window, so there is
  // nothing worth remembering.
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
    return std::nullopt;
  WindowPlacement placement;
  // SDL answers a negative index on failure; the first display stands in for it.
  placement.display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
  SDL_GetWindowPosition(window_.get(), &placement.x, &placement.y);
  SDL_GetWindowSize(window_.get(), &placement.width, &placement.height);
  return placement;
}

// Raises only the side that is too small. The resize may bring another size event and so another
// call, which then finds nothing to correct and stops.
void Window::KeepMinimumSize() {
  if (!window_ || fullscreen()) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  if (w < kMinWidth || h < kMinHeight)
    SDL_SetWindowSize(window_.get(), std::max(w, kMinWidth), std::max(h, kMinHeight));
}

// Several window events can report the same state, so listeners hear only of real changes.
void Window::SetMinimized(bool minimized) {
  if (minimized == minimized_) return;
  minimized_ = minimized;
  onMinimizedChanged.Raise(minimized);
}

// On losing focus, the matching releases may never arrive, so keys, controller holds and the
// tracked finger are all dropped together. The collector and gamepads_ must be cleared as a pair:
// a direction still marked as held would send no new press later. Listeners are told last, once
// the input is already clear.
void Window::SetFocus(bool focused, InputCollector& input) {
  if (focused == focused_) return;
  focused_ = focused;
  if (!focused) {
    input.ReleaseAll();
    if (gamepads_) gamepads_->ReleaseAll();
    finger_.reset();
  }
  onFocusChanged.Raise(focused);
}

void Window::HandleEvent(const SDL_Event& event, InputCollector& input) {
  // SDL also reports touches as mouse events; the finger events below already handle them.
  constexpr Uint32 kTouchMouse = SDL_TOUCH_MOUSEID;
  // Controllers go first; an event they take never reaches the switch below.
  if (gamepads_ && gamepads_->HandleEvent(event, input)) return;
  switch (event.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      // These events mean that what was on screen may be gone, so the picture is marked as lost.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
          event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        pictureLost_ = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocus(false, input);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocus(true, input);
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) SetMinimized(true);
      if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
          event.window.event == SDL_WINDOWEVENT_MAXIMIZED)
        SetMinimized(false);
      // The new area is reported at once, because pointer events later in the same batch are
      // already measured against it.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        KeepMinimumSize();
        const Rect area = gameArea();
        input.ScreenResized(static_cast<int>(area.width), static_cast<int>(area.height));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != kTouchMouse) {
        const Vec2 p = ToGameArea(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        input.PointerMoved(p.x, p.y);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != kTouchMouse && event.button.button == SDL_BUTTON_LEFT) {
        const Vec2 p = ToGameArea(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        // A press on the bars beside the game area is no press at all.
        if (event.type == SDL_MOUSEBUTTONDOWN &&
            !InGameArea(static_cast<float>(event.button.x), static_cast<float>(event.button.y)))
          break;
        // A release counts wherever it happens, moved to the nearest edge, so a drag that ends on
        // the bars does not leave the pointer pressed.
        if (event.type == SDL_MOUSEBUTTONDOWN)
          input.PointerPressed(p.x, p.y, PressAge(polledAt_, event.button.timestamp));
        else
          input.PointerReleased(p.x, p.y);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int windowW = 0, windowH = 0;
      if (window_) SDL_GetWindowSize(window_.get(), &windowW, &windowH);
      // SDL gives finger positions as fractions of the window: 0.5 in a window 800 wide is 400.
      const float fingerX = event.tfinger.x * static_cast<float>(windowW);
      const float fingerY = event.tfinger.y * static_cast<float>(windowH);
      // The first finger to land in the game area becomes the pointer. Others are ignored until it
      // lifts or focus is lost, so a second touch cannot make the pointer jump.
      if (event.type == SDL_FINGERDOWN && !finger_ && InGameArea(fingerX, fingerY)) finger_ = event.tfinger.fingerId;
      if (!finger_ || *finger_ != event.tfinger.fingerId) break;
      const Vec2 p = ToGameArea(fingerX, fingerY);
      if (event.type == SDL_FINGERDOWN) {
        input.PointerPressed(p.x, p.y, PressAge(polledAt_, event.tfinger.timestamp));
      } else if (event.type == SDL_FINGERMOTION) {
        input.PointerMoved(p.x, p.y);
      } else {
        input.PointerReleased(p.x, p.y);
        finger_.reset();
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports the opposite sign; turning it back gives the same notches whatever
      // the desktop's scroll setting.
      const float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -static_cast<float>(event.wheel.y)
                                                                            : static_cast<float>(event.wheel.y);
      input.WheelTurned(notches);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The keycode follows the keyboard layout, not the key's place. Auto-repeat is dropped
      // below, so holding a key gives one press.
      const Key key = KeyFromKeycode(event.key.keysym.sym);
      if (key == Key::None) break;
      if (event.type == SDL_KEYUP)
        input.KeyReleased(key);
      else if (!event.key.repeat)
        input.KeyPressed(key);
      break;
    }
    case SDL_DROPFILE:
      if (event.drop.file) {
        // The path is copied and SDL's buffer, which is ours to free, released before any listener
        // runs.
        const std::string file = event.drop.file;
        SDL_free(event.drop.file);
        onFileDropped.Raise(file);
      }
      break;
    default: break;
  }
}

// The ranges rely on Key listing its letters, digits and function keys in the same unbroken order
// as SDL. SDLK_c is 2 past SDLK_a, so it becomes Key::A + 2; keypad 5 is 4 past keypad 1, so it
// becomes Digit1 + 4. Unmapped keys give Key::None, which HandleEvent ignores.
Key Window::KeyFromKeycode(SDL_Keycode keycode) {
  auto offset = [](SDL_Keycode k, SDL_Keycode first) { return static_cast<int>(k - first); };
  if (keycode >= SDLK_a && keycode <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::A) + offset(keycode, SDLK_a));
  if (keycode >= SDLK_0 && keycode <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Digit0) + offset(keycode, SDLK_0));
  if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + offset(keycode, SDLK_KP_1));
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + offset(keycode, SDLK_F1));
  switch (keycode) {
    // SDL numbers keypad 0 after keypad 9, so it cannot join the range above.
    case SDLK_KP_0: return Key::Digit0;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::None;
  }
}

}  // namespace engine
