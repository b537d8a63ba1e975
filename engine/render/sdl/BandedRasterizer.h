// One frame's drawing in memory, taken down in order and drawn in bands of rows side by side on
// a few threads: each band draws every piece that reaches its rows, in the order given, with
// SurfaceRasterizer::Band, so the frame is the same to the byte as one drawn in one go. The
// threads draw while the pieces are still being taken down: each takes whichever band has
// pieces it has not drawn yet, and draws those, so no band waits for another. Flush draws the
// rest and waits; the frame calls it before anything else draws into the surface (SDL's own
// drawing) and at its end. Nothing is allocated once the list has grown to a frame's size.
// One thread takes pieces down.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/sdl/SurfaceRasterizer.h"

namespace engine {

class Texture;
class WorkerPool;

class BandedRasterizer {
 public:
  // Rows in a band: enough for a band to hold whole pieces, few enough for the bands to share
  // a busy frame out evenly.
  static constexpr int kBandRows = 64;
  // Pieces taken down between two that the threads are shown, so that they look at the list
  // now and then rather than at every piece.
  static constexpr std::size_t kShowEvery = 32;
  // Pieces the list holds at first; a frame with more draws what it has, starts the list
  // again, and has the list doubled after it.
  static constexpr std::size_t kFirstCapacity = 8192;

  // Draws with up to `threads` threads beside the calling one, as many as the machine has
  // cores to spare, made with the first frame; 0: on the calling thread alone.
  explicit BandedRasterizer(int threads);
  ~BandedRasterizer();
  BandedRasterizer(const BandedRasterizer&) = delete;
  BandedRasterizer& operator=(const BandedRasterizer&) = delete;

  // Starts a frame on `surface` inside `clip` (as SurfaceRasterizer); what is still taken down
  // from before is drawn first.
  void Begin(SDL_Surface* surface, const SDL_Rect& clip);
  // Threads drawing beside the caller's (0 before the first frame).
  int threads() const;

  // As SurfaceRasterizer's, drawn by the next Flush at the latest; textures must live until then.
  void Clear(const SDL_Color& bars, const SDL_Color& area);
  void Fill(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, bool blend);
  void Copy(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const Texture& texture);
  bool CopyStretched(const Texture& texture, const SDL_Rect& source, const SDL_Rect& target, const SDL_Color& tint);
  void FillRect(const SDL_FRect& rect, const SDL_Color& color);

  // Draws what is taken down and waits until it is.
  void Flush();
  // Flushes and ends the frame.
  void End();

 private:
  enum class Kind : unsigned char { Clear, Fill, Blend, Copy, Stretch, Rect };
  struct Triangle {
    SDL_Vertex v[3];
    const Texture* texture;
  };
  struct Stretch {
    const Texture* texture;
    SDL_Rect source, target;
    SDL_Color tint;
  };
  struct Rectangle {
    SDL_FRect rect;
    SDL_Color color;
  };
  struct Colors {
    SDL_Color bars, area;
  };
  struct Piece {
    Kind kind;
    union {
      Triangle triangle;
      Stretch stretch;
      Rectangle fill;
      Colors clear;
    };
  };
  // The bands [first, end) a piece can reach, kept beside the list: a band looks through
  // these, not through the pieces.
  struct Reach {
    std::uint16_t first, end;
  };
  // How far a band has drawn the list, and whether a thread is drawing it; a cache line each.
  struct alignas(64) Band {
    std::atomic<std::size_t> drawn{0};
    std::atomic<bool> busy{false};
  };
  // The threads' job: each of its parts draws bands until the list is closed and all drawn.
  struct Drain {
    const BandedRasterizer* rasterizer;
    void operator()(int part) const { rasterizer->DrawBands(part); }
  };

  Piece& Add(Kind kind, int top, int bottom);
  // A triangle's piece, reaching the rows its corners reach.
  void AddTriangle(Kind kind, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const Texture* texture);
  // The pieces taken down so far, shown to the threads (which start on the first).
  void Show();
  void DrawBands(int part) const;
  // Draws band `band`'s pieces from where it stands up to `shown`, if no thread is drawing it;
  // false if one is.
  bool DrawBand(int band, std::size_t shown) const;
  static void Draw(const SurfaceRasterizer& rasterizer, const Piece& piece);
  bool threaded() const;

  int wantedThreads_;
  std::unique_ptr<WorkerPool> pool_;
  std::optional<SurfaceRasterizer> whole_;
  int height_ = 0;
  int bandCount_ = 0, bandCapacity_ = 0;
  std::unique_ptr<Band[]> bands_;
  std::vector<Piece> pieces_;  // its size is fixed while the threads draw
  std::vector<Reach> reaches_;  // one a piece
  std::size_t count_ = 0;      // pieces taken down
  bool overflowed_ = false;    // a frame had more than the list holds
  bool drawing_ = false;       // the threads have the job
  std::atomic<std::size_t> shown_{0};
  std::atomic<bool> closed_{false};
  Drain drain_{this};
};

}  // namespace engine
