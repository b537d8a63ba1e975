#include "engine/render/sdl/Renderer.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawCollector.h"

namespace engine {

Renderer::Renderer(RenderTarget& target, const Fonts& fonts)
    : target_(&target), textures_(target.sdlRenderer()), texts_(target.sdlRenderer(), fonts.regular, fonts.bold) {}

Renderer::Renderer(Engine& engine, RenderTarget& target, const Fonts& fonts) : Renderer(target, fonts) {
  engine_ = &engine;
}

void Renderer::OnRender() {
  if (engine_) Render(engine_->scene());
}

const Camera* Renderer::FindCamera(const Scene& scene) {
  scene.FindAllInto(cameras_);
  for (const Camera* camera : cameras_)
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
  if (leavesOutUnchanged_) {
    const bool same = picture_.SameAsLast(composer_, target_->width(), target_->height());
    const bool wanted = target_->WantsFrame();  // asked every frame: it forgets once asked
    if (same && !wanted) {
      ++framesLeftOut_;
      return;
    }
  }
  Submit(camera ? camera->clearColor() : kBlack);
  target_->Present();
  textures_.EndFrame();
  texts_.EndFrame();
}

namespace {

// Texture coordinates SDL accepts; a run with any other is left to SDL as it stands.
bool WithinTexture(const std::vector<SDL_Vertex>& vertices) {
  return std::all_of(vertices.begin(), vertices.end(), [](const SDL_Vertex& v) {
    return v.tex_coord.x >= 0.0f && v.tex_coord.x <= 1.0f && v.tex_coord.y >= 0.0f && v.tex_coord.y <= 1.0f;
  });
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

// SDL's software renderer takes each triangle of a call with the one before it and draws a
// pair that forms an axis-aligned rectangle as one rectangle fill or copy, whose edges and
// blending differ from a triangle's. So this walks the run as SDL walks it (vertices equal to
// one of the previous triangle's count as that one, a pair is a rectangle when it shares two
// of them and both halves have a right angle at a corner between the top-left and bottom-right
// ones, with one colour and texture coordinates across 0..1) and draws those rectangles as
// SDL's fill and copy would, leaving to SDL the copies the rasterizer cannot make as it does;
// every other triangle is drawn as a triangle.
void Renderer::DrawInMemory(const ScreenComposer::Command& command, SDL_Texture* texture) {
  SDL_Renderer* sdl = target_->sdlRenderer();
  SDL_RenderFlush(sdl);  // what SDL has queued lies under these triangles
  const std::vector<SDL_Vertex>& v = sdlVertices_;
  auto same = [&](int a, int b) {
    const SDL_Vertex &p = v[static_cast<std::size_t>(a)], &q = v[static_cast<std::size_t>(b)];
    return p.position.x == q.position.x && p.position.y == q.position.y &&
           (!texture || (p.tex_coord.x == q.tex_coord.x && p.tex_coord.y == q.tex_coord.y)) &&
           SameColor(p.color, q.color);
  };
  int prev[3] = {-1, -1, -1};
  auto remap = [&](int k) {
    if (prev[0] == -1) return k;
    for (int p : prev)
      if (same(p, k)) return p;
    return k;
  };
  auto draw = [&](const int* corners) {
    const SDL_Vertex &a = v[static_cast<std::size_t>(corners[0])], &b = v[static_cast<std::size_t>(corners[1])],
                     &c = v[static_cast<std::size_t>(corners[2])];
    if (command.texture)
      bands_.Copy(a, b, c, *command.texture);
    else
      bands_.Fill(a, b, c, command.blend);
  };
  SDL_BlendMode blendMode = SDL_BLENDMODE_NONE;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRenderDrawBlendMode(sdl, &blendMode);
  SDL_GetRenderDrawColor(sdl, &r, &g, &b, &a);
  const int count = static_cast<int>(v.size()) / 3 * 3;
  for (int i = 0; i < count; i += 3) {
    const int k[3] = {remap(i), remap(i + 1), remap(i + 2)};
    if (prev[0] == -1) {
      std::copy(k, k + 3, prev);
      continue;
    }
    if (DrawAsRectangle(prev, k, texture, command.texture.get())) {
      prev[0] = -1;
      continue;
    }
    draw(prev);
    std::copy(k, k + 3, prev);
  }
  if (prev[0] != -1) draw(prev);
  SDL_SetRenderDrawBlendMode(sdl, blendMode);
  SDL_SetRenderDrawColor(sdl, r, g, b, a);
}

bool Renderer::DrawAsRectangle(const int* prev, const int* k, SDL_Texture* texture, const Texture* source) {
  const std::vector<SDL_Vertex>& v = sdlVertices_;
  auto at = [&](int index) -> const SDL_Vertex& { return v[static_cast<std::size_t>(index)]; };
  int shared = 0;
  for (int j = 0; j < 3; ++j)
    if (prev[j] == k[0] || prev[j] == k[1] || prev[j] == k[2]) ++shared;
  if (shared != 2) return false;
  auto x = [&](int index) { return at(index).position.x; };
  auto y = [&](int index) { return at(index).position.y; };
  // The top-left and bottom-right corners of the current triangle, and the third corner of each.
  int topLeft = 0, bottomRight = 0;
  if (x(k[0]) <= x(k[1]) && y(k[0]) <= y(k[1]))
    topLeft = x(k[0]) <= x(k[2]) && y(k[0]) <= y(k[2]) ? k[0] : k[2];
  else
    topLeft = x(k[1]) <= x(k[2]) && y(k[1]) <= y(k[2]) ? k[1] : k[2];
  if (x(k[0]) >= x(k[1]) && y(k[0]) >= y(k[1]))
    bottomRight = x(k[0]) >= x(k[2]) && y(k[0]) >= y(k[2]) ? k[0] : k[2];
  else
    bottomRight = x(k[1]) >= x(k[2]) && y(k[1]) >= y(k[2]) ? k[1] : k[2];
  auto third = [&](const int* corners) {
    if (corners[0] != topLeft && corners[0] != bottomRight) return corners[0];
    if (corners[1] != topLeft && corners[1] != bottomRight) return corners[1];
    return corners[2];
  };
  const int c = third(k), c2 = third(prev);
  auto rightAngle = [&](int corner) {
    return (x(topLeft) == x(corner) && y(bottomRight) == y(corner)) ||
           (y(topLeft) == y(corner) && x(bottomRight) == x(corner));
  };
  if (!rightAngle(c) || !rightAngle(c2)) return false;
  const SDL_Color& color = at(topLeft).color;
  if (!SameColor(color, at(bottomRight).color) || !SameColor(color, at(c).color) || !SameColor(color, at(c2).color))
    return false;
  if (texture)
    for (int corner : {topLeft, bottomRight, c, c2})
      if (!(at(corner).tex_coord.x >= 0.0f && at(corner).tex_coord.x <= 1.0f)) return false;

  SDL_Renderer* sdl = target_->sdlRenderer();
  const SDL_Color& tint = at(k[0]).color;
  const SDL_FRect d{x(topLeft), y(topLeft), x(bottomRight) - x(topLeft), y(bottomRight) - y(topLeft)};
  SDL_Rect s{0, 0, 0, 0};
  if (texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    s.x = static_cast<int>(at(topLeft).tex_coord.x * static_cast<float>(w));
    s.y = static_cast<int>(at(topLeft).tex_coord.y * static_cast<float>(h));
    s.w = static_cast<int>(at(bottomRight).tex_coord.x * static_cast<float>(w) - static_cast<float>(s.x));
    s.h = static_cast<int>(at(bottomRight).tex_coord.y * static_cast<float>(h) - static_cast<float>(s.y));
  }
  const SDL_Rect target{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w), static_cast<int>(d.h)};
  if (!texture) {
    if (d.w != 0.0f && d.h != 0.0f) bands_.FillRect(d, tint);
    return true;
  }
  if (source && bands_.CopyStretched(*source, s, target, tint)) return true;
  bands_.Flush();  // what is taken down lies under SDL's copy
  if (s.w != 0 && s.h != 0) {
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    if (s.w > 0 && s.h > 0) {
      SDL_RenderCopyF(sdl, texture, &s, &d);
    } else {
      int flip = SDL_FLIP_NONE;
      if (s.w < 0) {
        flip |= SDL_FLIP_HORIZONTAL;
        s.w = -s.w;
        s.x -= s.w;
      }
      if (s.h < 0) {
        flip |= SDL_FLIP_VERTICAL;
        s.h = -s.h;
        s.y -= s.h;
      }
      SDL_RenderCopyExF(sdl, texture, &s, &d, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
  }
  SDL_RenderFlush(sdl);
  return true;
}

void Renderer::Submit(const Color& clearColor) {
  SDL_Renderer* sdl = target_->sdlRenderer();
  if (!sdl) return;
  const Rect area = target_->gameArea();
  const SDL_Rect clip{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.width),
                      static_cast<int>(area.height)};
  const auto clear = clearColor.WithAlpha(1.0f).ToBytes();
  const SDL_Color bars{0, 0, 0, 255}, background{clear[0], clear[1], clear[2], 255};
  const bool inMemory = BeginInMemory(clip);
  if (inMemory) {
    SDL_RenderFlush(sdl);
    bands_.Clear(bars, background);
    SDL_RenderSetClipRect(sdl, &clip);
  } else {
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, bars.r, bars.g, bars.b, bars.a);
    SDL_RenderClear(sdl);
    SDL_RenderSetClipRect(sdl, &clip);
    SDL_SetRenderDrawColor(sdl, background.r, background.g, background.b, background.a);
    SDL_RenderFillRect(sdl, &clip);
  }
  const auto& vertices = composer_.vertices();
  for (const ScreenComposer::Command& command : composer_.commands()) {
    if (command.kind == ScreenComposer::CommandKind::Text) {
      bands_.Flush();  // the text goes over what is taken down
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
      sdlVertices_[i] = {
          {v.position.x, v.position.y}, {v.color[0], v.color[1], v.color[2], v.color[3]}, {v.uv.x, v.uv.y}};
    }
    // Opaque flat triangles must not blend: SDL's software path blends through a scratch
    // surface per triangle, several times slower.
    SDL_SetRenderDrawBlendMode(sdl, command.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    // A texture written since it was last applied is drawn by SDL, from the pixels it holds.
    if (inMemory && WithinTexture(sdlVertices_) && (!command.texture || command.texture->applied())) {
      DrawInMemory(command, texture);
      continue;
    }
    bands_.Flush();
    SDL_RenderGeometry(sdl, texture, sdlVertices_.data(), static_cast<int>(sdlVertices_.size()), nullptr, 0);
  }
  bands_.End();
  SDL_RenderSetClipRect(sdl, nullptr);
}

bool Renderer::BeginInMemory(const SDL_Rect& clip) {
  SDL_Surface* surface = target_->softwareSurface();
  if (!SurfaceRasterizer::CanDraw(surface)) return false;
  bands_.Begin(surface, clip);
  return true;
}

}  // namespace engine
