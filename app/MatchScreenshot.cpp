/*
 * Draws the scene once, with no window, into a picture in memory that lives only for the call,
 * then saves it; `error` may be null.
 */
#include "app/MatchScreenshot.h"

#include "engine/render/sdl/OffscreenTarget.h"
#include "engine/render/sdl/Renderer.h"

namespace app {

bool MatchScreenshot::Save(const engine::Scene& scene, const std::string& path, std::string* error) {
  engine::OffscreenTarget target(kWidth, kHeight);
  engine::Renderer renderer(target);
  renderer.Render(&scene);
  if (target.SavePng(path)) return true;
  if (error) *error = "cannot write the screenshot " + path;
  return false;
}

}  // namespace app
