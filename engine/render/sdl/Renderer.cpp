#include "engine/render/sdl/Renderer.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawCollector.h"

namespace engine {

Renderer::Renderer(RenderTarget& target, const Fonts& fonts)
    : target_(&target),
      textures_(target.sdlRenderer()),
      texts_(target.sdlRenderer(), fonts.regular, fonts.bold) {}

Renderer::Renderer(Engine& engine, RenderTarget& target, const Fonts& fonts) : Renderer(target, fonts) {
  engine_ = &engine;
}

void Renderer::OnRender() {
  if (engine_) Render(engine_->scene());
}

const Camera* Renderer::FindCamera(const Scene& scene) {
  for (const Camera* camera : scene.FindAll<Camera>())
    if (camera->IsLive()) {
      warnedNoCamera_ = false;
      return camera;
    }
  if (!warnedNoCamera_) {
    warnedNoCamera_ = true;
    Log::Warning("RENDER: scene '" + scene.name() + "' has no live camera, drawing only its canvases");
  }
  return nullptr;
}

void Renderer::Render(const Scene* scene) {
  list_.Clear();
  const Camera* camera = scene ? FindCamera(*scene) : nullptr;
  if (scene) DrawCollector::Collect(*scene, list_);
  const Rect area = target_->gameArea();
  std::optional<CameraView> view;
  if (camera) view = CameraView::Of(*camera, area);
  composer_.Compose(list_, view ? &*view : nullptr, area);
  Submit(camera ? camera->clearColor() : kBlack);
  target_->Present();
  textures_.EndFrame();
  texts_.EndFrame();
}

void Renderer::Submit(const Color& clearColor) {
  SDL_Renderer* sdl = target_->sdlRenderer();
  if (!sdl) return;
  SDL_RenderSetClipRect(sdl, nullptr);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);

  const Rect area = target_->gameArea();
  const SDL_Rect clip{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.width),
                      static_cast<int>(area.height)};
  SDL_RenderSetClipRect(sdl, &clip);
  const auto clear = clearColor.WithAlpha(1.0f).ToBytes();
  SDL_SetRenderDrawColor(sdl, clear[0], clear[1], clear[2], 255);
  SDL_RenderFillRect(sdl, &clip);

  const auto& vertices = composer_.vertices();
  for (const ScreenComposer::Command& command : composer_.commands()) {
    if (command.kind == ScreenComposer::CommandKind::Text) {
      const ScreenComposer::TextDraw& text = composer_.texts()[command.text];
      texts_.Draw(text.source->text, text.rect, text.pixelSize, text.source->bold, text.source->alignment,
                  text.source->color);
      continue;
    }
    SDL_Texture* texture = nullptr;
    if (command.texture) {
      texture = textures_.Get(command.texture);
      if (!texture) continue;
    }
    sdlVertices_.resize(command.count);
    for (std::size_t i = 0; i < command.count; ++i) {
      const ScreenComposer::Vertex& v = vertices[command.first + i];
      sdlVertices_[i] = {{v.position.x, v.position.y}, {v.color[0], v.color[1], v.color[2], v.color[3]}, {v.uv.x, v.uv.y}};
    }
    // Opaque flat triangles must not blend: SDL's software path blends through a scratch
    // surface per triangle, several times slower.
    SDL_SetRenderDrawBlendMode(sdl, command.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(sdl, texture, sdlVertices_.data(), static_cast<int>(sdlVertices_.size()), nullptr, 0);
  }
  SDL_RenderSetClipRect(sdl, nullptr);
}

}  // namespace engine
