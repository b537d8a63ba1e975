// Draws a scene into a RenderTarget through SDL_RenderGeometry: the world from the first live
// Camera (bars around the letterboxed game area, then the camera's clear colour), then the
// canvases on top. What is drawn is gathered by DrawCollector and placed by ScreenComposer;
// this class only turns the result into SDL calls and keeps the SDL copies of textures and
// texts. On a target in memory (softwareSurface()) it draws the triangles into the surface
// itself with SurfaceRasterizer, exactly as SDL's software renderer would, in bands of rows side
// by side on a few threads (BandedRasterizer), and leaves texts to SDL. Added to an Engine as a
// system it draws every frame in the render step and presents; told to, it leaves out a frame
// whose picture is the one the target already shows (FramePicture), unless the target asks for
// a frame. Render() draws one frame on demand (screenshots, tests). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/FramePicture.h"
#include "engine/render/ScreenComposer.h"
#include "engine/render/sdl/BandedRasterizer.h"
#include "engine/render/sdl/RenderTarget.h"
#include "engine/render/sdl/TextCache.h"
#include "engine/render/sdl/TextureCache.h"

namespace engine {

class Camera;
class Engine;
class Scene;

// The font files texts are drawn with.
struct RendererFonts {
  std::string regular = TextCache::kRegularFont;
  std::string bold = TextCache::kBoldFont;
};

class Renderer : public EngineSystem {
 public:
  using Fonts = RendererFonts;

  // Threads beside the caller's that draw a frame in memory, at most.
  static constexpr int kMostDrawingThreads = 3;

  explicit Renderer(RenderTarget& target, const Fonts& fonts = {});
  // Draws `engine`'s current scene in every render step.
  Renderer(Engine& engine, RenderTarget& target, const Fonts& fonts = {});

  void OnRender() override;
  void OnSceneUnloaded() override { list_.Clear(); }

  // Draws one frame of `scene` (null: the clear colour only) and presents it.
  void Render(const Scene* scene);
  // Whether a frame showing what the target already shows is left out (not drawn, nothing
  // presented): for a target that keeps its picture until the next present.
  void SetLeavesOutUnchangedFrames(bool leaves) { leavesOutUnchanged_ = leaves; }
  // Frames left out so far.
  std::uint64_t framesLeftOut() const { return framesLeftOut_; }
  const BandedRasterizer& bands() const { return bands_; }

  RenderTarget& target() const { return *target_; }
  // The light and the cutting of big faces.
  ScreenComposer& composer() { return composer_; }
  const ScreenComposer& composer() const { return composer_; }
  // What the last frame drew, before projection.
  const DrawList& drawList() const { return list_; }
  const TextureCache& textures() const { return textures_; }
  const TextCache& texts() const { return texts_; }

 private:
  const Camera* FindCamera(const Scene& scene);
  void Submit(const Color& clearColor);
  // Starts drawing in memory when the target is a surface the rasterizer draws; false if not.
  bool BeginInMemory(const SDL_Rect& clip);
  // One run of triangles drawn straight into the software target's surface.
  void DrawInMemory(const ScreenComposer::Command& command, SDL_Texture* texture);
  // Draws the pair of triangles `previous` and `current` (vertex indices) as the rectangle
  // SDL's software renderer would make of them, a fill or a stretched copy of `source` with
  // the rasterizer, a copy it cannot make through SDL; false when they are not one.
  bool DrawAsRectangle(const int* previous, const int* current, SDL_Texture* texture, const Texture* source);

  Engine* engine_ = nullptr;
  RenderTarget* target_;
  DrawList list_;
  ScreenComposer composer_;
  TextureCache textures_;
  TextCache texts_;
  std::vector<SDL_Vertex> sdlVertices_;
  std::vector<Camera*> cameras_;  // FindCamera's search, kept so it allocates nothing
  BandedRasterizer bands_{kMostDrawingThreads};
  FramePicture picture_;
  bool leavesOutUnchanged_ = false;
  std::uint64_t framesLeftOut_ = 0;
  bool warnedNoCamera_ = false;
};

}  // namespace engine
