// How the window draws its frames. A real GPU behind SDL's accelerated renderer draws them; an
// OpenGL that rasterises on the CPU (Mesa's llvmpipe, softpipe or swrast, as under Xvfb) spends
// several cores on what the game's own rasteriser does on one, so then, when no accelerated
// renderer exists at all, or when the player asks for it, the window draws in memory: SDL's
// software renderer on the window's own surface, with the game drawing its triangles there
// itself. A machine with no GPU device at all (no DRM, NVIDIA or WSL node) can only have such an
// OpenGL, so there no accelerated renderer is even tried: trying leaves the CPU driver's threads
// and memory behind in the process. Pure choice from what SDL, OpenGL and the device folder
// report, so it is tested without a display.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class WindowDrawing {
 public:
  enum class Way { Accelerated, InMemory };
  struct Choice {
    Way way = Way::Accelerated;
    std::string why;  // one line for the log
  };

  // Whether an OpenGL GL_RENDERER string names a rasteriser that runs on the CPU.
  static bool IsSoftwareGl(std::string_view glRenderer);
  // `renderer` is the name of the accelerated renderer SDL made (empty when it made none),
  // `glRenderer` its GL_RENDERER when it draws with OpenGL (empty otherwise or when unread).
  static Choice Choose(bool inMemoryAsked, std::string_view renderer, std::string_view glRenderer);
  // Whether `devices` (the machine's /dev) holds a node a GPU driver would draw through. Off
  // Linux, always true: the accelerated renderer is tried.
  static bool HasGpuDevice(const std::string& devices = "/dev");
};

}  // namespace engine
