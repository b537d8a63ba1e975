// rallybeat-render-demo: draws the renderer's demo scene. It always writes one offscreen frame
// to a PNG (no display needed); then, when there is a display (and not --no-window), it opens
// the game window and runs the scene until the window is closed (or for --frames frames).
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

#include "cli/CommandLine.h"
#include "app/RenderDemoScene.h"
#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/RunLoop.h"
#include "engine/platform/sdl/Window.h"
#include "engine/platform/sdl/WindowTarget.h"
#include "engine/render/sdl/OffscreenTarget.h"
#include "engine/render/sdl/Renderer.h"

namespace {

// Builds an engine and scene of its own, so the window starts the demo from time zero, whatever
// --seconds gave the offscreen picture. Returns 1 when no window opens, which becomes the
// program's exit code even though the PNG exists by then.
int RunWindow(long long frames, const std::string& shot) {
  engine::Window window;
  if (!window.isOpen()) {
    engine::Log::Warning("DEMO: no window could be opened, only the PNG was written");
    return 1;
  }
  engine::Engine engine;
  engine.RegisterScene(app::kRenderDemoScene, app::BuildRenderDemoScene);
  engine.LoadSceneNow(app::kRenderDemoScene);
  engine::WindowTarget target(window);
  engine.AddSystem<engine::Renderer>(engine, target);
  engine::RunLoop loop(engine, window);
  // A picture of the last frame needs a known last frame, so without a positive --frames the
  // --window-shot file is not written.
  if (shot.empty() || frames < 1) {
    loop.Run(frames);
  } else {
    // The second Run gets the total again, not 1: with --frames 10 the calls are Run(9) and
    // Run(10), and the capture is requested between them so that it falls on the tenth frame.
    loop.Run(frames - 1);
    target.CaptureNextFrame(shot);
    loop.Run(frames);
  }
  std::cout << "ran " << loop.frames() << " frames in the window\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::CommandLine::SetProgram("rallybeat-render-demo");
  CLI::App cli{"Draws the renderer's demo scene to a PNG and, when there is a display, in a window."};
  app::CommandLine::Prepare(cli);
  std::string out = "render-demo.png";
  int width = 540, height = 960;
  double seconds = 1.0;
  bool noWindow = false;
  long long frames = -1;
  std::string windowShot;
  cli.add_option("--out", out, "PNG file the offscreen frame is written to")->type_name("FILE");
  cli.add_option("--width", width, "offscreen width in pixels (16 to 4096)")
      ->type_name("PIXELS")
      ->check(CLI::Range(16, 4096).description(""));
  cli.add_option("--height", height, "offscreen height in pixels (16 to 4096)")
      ->type_name("PIXELS")
      ->check(CLI::Range(16, 4096).description(""));
  cli.add_option("--seconds", seconds, "game time the scene runs before the picture (0 to 600)")
      ->type_name("SECONDS")
      ->check(CLI::Range(0.0, 600.0).description(""));
  cli.add_flag("--no-window", noWindow, "only write the PNG, even with a display");
  cli.add_option("--frames", frames, "stop the window after this many frames (default: when closed)")->type_name("N");
  cli.add_option("--window-shot", windowShot, "with --frames: write the window's last frame to this PNG")
      ->type_name("FILE");
  if (const auto exitCode = app::CommandLine::Parse(cli, argc, argv)) return *exitCode;

  {
    // The block destroys the offscreen engine, target and renderer before RunWindow creates its
    // own.
    engine::Engine engine;
    engine.RegisterScene(app::kRenderDemoScene, app::BuildRenderDemoScene);
    engine.LoadSceneNow(app::kRenderDemoScene);
    // The scene has to advance before Render, since the picture shows whatever state the
    // components hold at that moment.
    engine.RunSeconds(seconds);
    engine::OffscreenTarget target(width, height);
    engine::Renderer renderer(target);
    renderer.Render(engine.scene());
    std::string error;
    if (!target.SaveImage(out, &error)) return app::CommandLine::Fail(error);
    // Three vertices make a triangle, so 3000 vertices print as 1000 triangles.
    std::cout << "wrote " << out << " (" << width << "x" << height << ", " << renderer.composer().vertices().size() / 3
              << " triangles, " << renderer.drawList().texts().size() << " texts)\n";
  }
  // Only the presence of a variable counts: one that is set but empty still passes, and RunWindow
  // then finds out whether a window can open.
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  return display && !noWindow ? RunWindow(frames, windowShot) : 0;
}
