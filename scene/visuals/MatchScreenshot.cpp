/*
 * Renders the scene through a target and renderer made for this one call, so no window is
 * involved.
 */
#include "scene/visuals/MatchScreenshot.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/sdl/OffscreenTarget.h"
#include "engine/render/sdl/Renderer.h"

bool SaveMatchScreenshot(engine::Engine& engine, const std::filesystem::path& file, int width, int height) {
  if (!engine.scene()) {
    engine::Log::Warning("RENDER: no scene to take a screenshot of for " + file.string());
    return false;
  }
  // Declared before the renderer that draws into it, so it is destroyed after it.
  engine::OffscreenTarget target(width, height);
  engine::Renderer renderer(target);
  renderer.Render(engine.scene());
  return target.SavePng(file.string());
}
