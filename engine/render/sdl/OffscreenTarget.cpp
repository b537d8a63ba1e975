/*
 * Draws into a surface in memory through a software renderer and reads the result back as single
 * pixels or image files. The constructor makes the surface first and the renderer on top of it; a
 * null renderer_ marks the whole target as not made, and the other methods test it before drawing
 * or reading. SDL may hold drawing commands back in a queue, so each read flushes them first and
 * does not depend on Present having been called.
 */
#include "engine/render/sdl/OffscreenTarget.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/sdl/ImageFile.h"

namespace engine {
namespace {

int CheckedSize(int size, const char* what) {
  if (size >= 1) return size;
  Log::Warning("RENDER: offscreen target " + std::string(what) + " " + std::to_string(size) + " is below 1, using 1");
  return 1;
}

}  // namespace

OffscreenTarget::OffscreenTarget(int width, int height)
    : width_(CheckedSize(width, "width")), height_(CheckedSize(height, "height")) {
  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
  if (surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  // One test covers both failures, as renderer_ also stays null when there was no surface to make
  // it on.
  if (!renderer_)
    Log::Warning(std::string("RENDER: offscreen target could not be made, nothing will be drawn: ") + SDL_GetError());
}

void OffscreenTarget::Present() {
  if (renderer_) SDL_RenderFlush(renderer_.get());
}

Color OffscreenTarget::PixelAt(int x, int y) const {
  if (!renderer_ || x < 0 || y < 0 || x >= width_ || y >= height_) {
    Log::Warning("RENDER: pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                 std::to_string(width_) + "x" + std::to_string(height_) + " offscreen target");
    return kClear;
  }
  SDL_RenderFlush(renderer_.get());
  SDL_Surface* s = surface_.get();
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  Uint32 pixel = 0;
  // The row offset uses pitch, which counts bytes and may be more than width * 4. Copying the four
  // bytes avoids reading them through a pointer of another type.
  std::memcpy(&pixel, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, sizeof pixel);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  // The surface's own format says where each channel sits in the pixel, so the order is not
  // assumed here.
  SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
  return Color::FromBytes(r, g, b, a);
}

bool OffscreenTarget::SavePng(const std::string& path) const {
  if (!renderer_) {
    Log::Warning("RENDER: no frame to save to '" + path + "', the offscreen target was not made");
    return false;
  }
  SDL_RenderFlush(renderer_.get());
  std::string problem;
  if (!ImageFile::Save(surface_.get(), path, &problem)) {
    Log::Warning("RENDER: could not save the frame: " + problem);
    return false;
  }
  return true;
}

// Unlike SavePng, hands the reason for a failure to the caller instead of logging it here.
bool OffscreenTarget::SaveImage(const std::string& path, std::string* error) const {
  if (!renderer_) {
    if (error) *error = "no frame to save to '" + path + "', the offscreen target was not made";
    return false;
  }
  SDL_RenderFlush(renderer_.get());
  return ImageFile::Save(surface_.get(), path, error);
}

}  // namespace engine
