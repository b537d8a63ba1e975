/*
 * Each save builds its own target and renderer and drops both on return, so pictures share nothing
 * here.
 */
#include "scene/run/MatchScreenshot.h"

#include "engine/render/sdl/OffscreenTarget.h"
#include "engine/render/sdl/Renderer.h"

bool MatchScreenshot::Save(const engine::Scene& scene, const std::string& path, std::string* error, int width,
                           int height) {
  engine::OffscreenTarget target(width, height);
  // Declared after the target it draws into, so it is destroyed first.
  engine::Renderer renderer(target);
  renderer.Render(&scene);
  return target.SaveImage(path, error);
}
