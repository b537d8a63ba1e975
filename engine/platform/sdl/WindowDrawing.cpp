/*
 * Chooses how to draw from plain strings and folder contents, with no SDL or OpenGL call.
 * HasGpuDevice looks for device nodes, while Choose turns the request, the renderer's name and the
 * GL string into a way plus its log line, asking IsSoftwareGl about the GL string. No state is
 * kept between calls.
 */
#include "engine/platform/sdl/WindowDrawing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

}  // namespace

bool WindowDrawing::IsSoftwareGl(std::string_view glRenderer) {
  // Mesa's CPU drivers, OpenSWR, and the fallbacks of the other desktops.
  static constexpr std::array<std::string_view, 7> kCpuRasterisers = {
      "llvmpipe", "softpipe", "swrast", "software rasterizer", "swr (", "apple software renderer", "gdi generic"};
  const std::string name = Lower(glRenderer);
  // A substring is enough, since drivers add details: "llvmpipe (256 bits)" matches "llvmpipe". An
  // empty name matches nothing and counts as not software.
  return std::any_of(kCpuRasterisers.begin(), kCpuRasterisers.end(),
                     [&](std::string_view cpu) { return name.find(cpu) != std::string::npos; });
}

WindowDrawing::Choice WindowDrawing::Choose(bool inMemoryAsked, std::string_view renderer,
                                            std::string_view glRenderer) {
  if (inMemoryAsked) return {Way::InMemory, "drawing in memory, as asked"};
  if (renderer.empty()) return {Way::InMemory, "drawing in memory: no accelerated renderer"};
  // SDL_RENDER_DRIVER=software hands over its software renderer even when acceleration is asked.
  if (renderer == "software") return {Way::InMemory, "drawing in memory: SDL was asked for its software renderer"};
  if (IsSoftwareGl(glRenderer))
    return {Way::InMemory, "drawing in memory: the OpenGL of " + std::string(renderer) + " is " +
                               std::string(glRenderer) + ", which rasterises on the CPU"};
  return {Way::Accelerated, "drawing with " + std::string(renderer) +
                                (glRenderer.empty() ? std::string() : " on " + std::string(glRenderer))};
}

bool WindowDrawing::HasGpuDevice(const std::string& devices) {
#if defined(__linux__)
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::exists(fs::path(devices) / "nvidia0", error) || fs::exists(fs::path(devices) / "dxg", error)) return true;
  // With the error_code overloads, a missing or unreadable "dri" folder yields no entries instead
  // of throwing, and a failed step ends the loop.
  for (fs::directory_iterator it(fs::path(devices) / "dri", error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // rfind with position 0 tests the prefix only: "renderD128" and "card0" match, "by-path" does
    // not.
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return false;
#else
  (void)devices;
  return true;
#endif
}

}  // namespace engine
