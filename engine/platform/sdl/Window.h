// The game's window on a desktop: portrait (540 x 960 by default), resizable, high-DPI aware,
// with an SDL renderer that waits for the display's refresh when it can. The game fills the
// largest 9:16 area of the drawable (see Letterbox) and the rest shows bars. Its events become
// the engine's input: the mouse and one finger drive the pointer, in pixels of the game area
// (clamped to it, so a drag into the bars keeps going along the edge; a press that starts on
// the bars is dropped), whose size is the screen size the game reads; the mouse wheel gives
// the frame's wheel notches; keys map to engine::Key, and game controllers plugged in at any time
// give the Pad keys (see Gamepads). Losing focus releases everything held
// and raises onFocusChanged(false), so the game can hold the match. A file dropped on the window
// raises onFileDropped with its path.
//
// Where the GPU is not real (SDL's accelerated renderer is an OpenGL that rasterises on the CPU,
// or there is none) or when asked, it draws in memory instead: SDL's software renderer on the
// window's own surface, which the game draws into itself (see WindowDrawing, WindowTarget).
//
// It opens only on a display: unless SDL_VIDEODRIVER asks for one, SDL's offscreen and dummy
// drivers are never used, so a DISPLAY that names no running server gives no window (and
// error() says why) rather than an invisible one. It is never smaller than kMinWidth x
// kMinHeight. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/Math.h"
#include "engine/events/Event.h"
#include "engine/input/InputCollector.h"
#include "engine/input/Key.h"
#include "engine/platform/sdl/Gamepads.h"
#include "engine/platform/sdl/WindowPlacement.h"
#include "engine/base/Rect.h"
#include "engine/render/sdl/SdlHandles.h"

namespace engine {

struct WindowOptions {
  std::string title = "Rally Beat";
  int width = 540;  // in the desktop's logical units
  int height = 960;
  bool vsync = true;
  // Draw in memory on the window's surface even where a GPU would draw.
  bool drawInMemory = false;
  // The name the desktop knows the program by: the window's class on X11 (WM_CLASS) and its app
  // id on Wayland, as its desktop entry's StartupWMClass and file name say. Empty: SDL's own
  // (the executable's name). SDL_VIDEO_X11_WMCLASS / SDL_VIDEO_WAYLAND_WMCLASS still win.
  std::string appId;
  // The window's icon, when given (the window keeps no reference to it).
  SDL_Surface* icon = nullptr;
  // A file of game-controller mappings read on top of SDL's own (none when empty or missing).
  std::string controllerMappings;
  // Open where WindowPlacement chooses (the remembered placement, else 9:16 fitted to the
  // display's usable area with `height` as the largest) instead of `width` x `height` centred.
  bool fitToDisplay = false;
  std::optional<WindowPlacement> remembered;
};

class Window {
 public:
  using Options = WindowOptions;
  // The smallest window in which the game's texts stay readable.
  static constexpr int kMinWidth = 360;
  static constexpr int kMinHeight = 640;

  // Starts SDL video and opens the window; on failure isOpen() is false and error() says why.
  explicit Window(const Options& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool isOpen() const { return renderer_ != nullptr; }
  // The game controllers; null when the window did not open.
  const Gamepads* gamepads() const { return gamepads_.get(); }
  // Why the window did not open, in one line; empty when it is open.
  const std::string& error() const { return error_; }
  // The refresh rate of the window's display, 0 when the display does not say.
  int refreshRate() const;
  SDL_Window* sdlWindow() const { return window_.get(); }
  SDL_Renderer* sdlRenderer() const { return renderer_.get(); }
  // Whether presenting waits for the display; without it the run loop paces frames itself.
  bool vsync() const { return vsync_; }
  // Whether sdlRenderer() is SDL's software renderer on the window's surface (see WindowDrawing).
  bool drawsInMemory() const { return inMemory_; }
  // The drawable size in pixels (larger than the window's size on a high-DPI display).
  int drawableWidth() const;
  int drawableHeight() const;
  Rect gameArea() const;

  // Reads every pending event into `input` (and the current game-area size).
  void PollEvents(InputCollector& input);
  void HandleEvent(const SDL_Event& event, InputCollector& input);

  // The window was closed (or RequestQuit was called).
  bool quitRequested() const { return quit_; }
  // Whether the desktop lost what the window showed (it was uncovered, shown again or resized)
  // since the last call: the next frame must be presented even if its picture is unchanged.
  bool TakePictureLost() { return std::exchange(pictureLost_, false); }
  void RequestQuit() { quit_ = true; }
  bool focused() const { return focused_; }
  // Fills the screen (at the desktop's resolution, the game area keeping 9:16 with bars) or
  // goes back to the window it was.
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const;
  // Raised with true when the window gains focus and false when it loses it.
  Event<bool> onFocusChanged;
  // Raised with true when the window is minimised and false when it is shown again.
  Event<bool> onMinimizedChanged;
  bool minimized() const { return minimized_; }
  // Where the window stands now, to open there next time; nothing while it is fullscreen,
  // minimised or maximised (the window to come back to is the one before).
  std::optional<WindowPlacement> Placement() const;
  // Raised with the path of each file dropped on the window.
  Event<const std::string&> onFileDropped;

  // A point in window units to pixels of the game area, clamped to it.
  Vec2 ToGameArea(float windowX, float windowY) const;
  // Whether a point in window units lies in the game area (not on the bars). A press that
  // starts on the bars is dropped; a drag that began inside may run onto them.
  bool InGameArea(float windowX, float windowY) const;
  // Key::None for keys the game does not read.
  static Key KeyFromKeycode(SDL_Keycode keycode);

 private:
  // A point in window units to drawable pixels.
  Vec2 ToDrawable(float windowX, float windowY) const;
  void SetFocus(bool focused, InputCollector& input);
  void SetMinimized(bool minimized);
  // A window made smaller than the minimum (by a window manager that ignores the hint) grows back.
  void KeepMinimumSize();
  bool StartVideo(const Options& options);
  // Makes the renderer WindowDrawing chooses; false with error() set when none can be made.
  bool MakeRenderer(const Options& options);
  void Fail(std::string why);

  bool videoStarted_ = false;
  std::string error_;
  SdlHandle<SDL_Window> window_;
  SdlHandle<SDL_Renderer> renderer_;  // after window_: it draws into it, so it goes first
  std::unique_ptr<Gamepads> gamepads_;
  bool vsync_ = false;
  bool inMemory_ = false;
  bool quit_ = false;
  bool pictureLost_ = true;
  bool focused_ = true;
  bool minimized_ = false;
  std::optional<SDL_FingerID> finger_;  // the finger that drives the pointer
  std::uint32_t polledAt_ = 0;          // SDL's milliseconds when PollEvents began: presses are timed from it
};

}  // namespace engine
