// Draws screen triangles straight into a 32-bit ARGB surface, pixel for pixel as SDL's software
// renderer draws them, without SDL's cost per triangle: a blended flat triangle there is
// filled into a scratch surface the size of its bounding box and blitted (an allocation and a
// pass over the whole box per triangle), and every triangle tests every pixel of its box. Here
// each row of a triangle is one span, found from the same integer edge functions and
// top-left rule, and blended in place with the same arithmetic, so the picture is the same to
// the byte. Positions are whole pixels (SDL truncates them to integers), texture coordinates
// 0..1. A band of rows (Band) draws only those rows of everything, exactly as the whole would
// there, so bands can be drawn on threads of their own; one thread per rasterizer.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace engine {

class Texture;

class SurfaceRasterizer {
 public:
  // False unless `surface` is 32-bit ARGB, the one layout this draws.
  static bool CanDraw(const SDL_Surface* surface);

  // Draws into `surface` (kept, not owned) inside `clip` (output pixels; clipped again to the
  // surface).
  SurfaceRasterizer(SDL_Surface* surface, const SDL_Rect& clip);
  // The same rasterizer writing only rows [firstRow, endRow) of the surface; what it draws and
  // what it refuses are still decided by the whole clip.
  SurfaceRasterizer Band(int firstRow, int endRow) const;

  // The surface outside the clip in `bars`, inside it in `area`, replacing what is there, as
  // SDL's clear and an unblended rectangle fill over the clip leave it, in one pass that keeps
  // the surface in the cache (SDL's fill writes past it).
  void Clear(const SDL_Color& bars, const SDL_Color& area) const;
  // A flat triangle with its three vertex colours; `blend` mixes it over what is there by its
  // alpha, as SDL_BLENDMODE_BLEND does, else it replaces the pixels.
  void Fill(const SDL_Vertex* v, bool blend) const;
  // A triangle of `texture` (RGBA bytes, as the renderer's copy of it holds them), tinted by
  // the vertex colours and blended by its alpha.
  void Copy(const SDL_Vertex* v, const Texture& texture) const;
  // The part `source` of `texture` stretched over `target` (output pixels), tinted by `tint`
  // and blended, as SDL's copy of a texture to a rectangle of another size samples and mixes
  // it; only the part inside the clip shows. False, drawing nothing, where SDL would clip or
  // flip it: `target` reaching out of the clip but not out of the surface (or out of it,
  // untinted), `source` out of the texture, either empty, or both of one size.
  bool CopyStretched(const Texture& texture, const SDL_Rect& source, const SDL_Rect& target,
                     const SDL_Color& tint) const;
  // What CopyStretched would say, drawing nothing.
  bool CanCopyStretched(const Texture& texture, const SDL_Rect& source, const SDL_Rect& target,
                        const SDL_Color& tint) const;
  // `rect` in `color`, blended by its alpha, as SDL's blended rectangle fill leaves it: the
  // corner truncated to whole pixels, the size too but never below one pixel.
  void FillRect(const SDL_FRect& rect, const SDL_Color& color) const;

 private:
  SDL_Surface* surface_;
  SDL_Rect clip_;                 // what is drawn and refused is decided by this
  int firstRow_ = 0, endRow_ = 0;  // the rows written
  SDL_Rect drawn_;                // the clip within those rows
};

}  // namespace engine
