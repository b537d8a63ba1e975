// One frame's drawing in memory, taken down in order and drawn either in one go on the calling
// thread or, when that would take longer than the frame's drawing budget, in bands of rows side
// by side on a few threads: each band draws every piece that reaches its rows, in the order
// given, with SurfaceRasterizer::Band, so the frame is the same to the byte either way. What a
// frame's drawing took on all threads together decides the next frame's way; the threads are
// made the first time a frame needs them and sleep between frames. Flush draws what is taken
// down and waits; the frame calls it before anything else draws into the surface (SDL's own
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
  // The drawing a frame may take on one thread before the next frame shares it out: half a
  // frame at 60 Hz, leaving the rest to the game and to presenting the picture.
  static constexpr double kDefaultBudgetSeconds = 0.008;
  // A frame back on one thread once its drawing takes less than this share of the budget, so a
  // frame near the budget does not switch ways every frame.
  static constexpr double kBackToOneThread = 0.7;
  // Pieces the list holds at first; a frame with more draws what it has, starts the list
  // again, and has the list doubled after it.
  static constexpr std::size_t kFirstCapacity = 8192;

  // Draws with up to `threads` threads beside the calling one, as many as the machine has
  // cores to spare, when a frame needs them; 0: on the calling thread alone.
  explicit BandedRasterizer(int threads, double budgetSeconds = kDefaultBudgetSeconds);
  ~BandedRasterizer();
  BandedRasterizer(const BandedRasterizer&) = delete;
  BandedRasterizer& operator=(const BandedRasterizer&) = delete;

  // Starts a frame on `surface` inside `clip` (as SurfaceRasterizer); what is still taken down
  // from before is drawn first.
  void Begin(SDL_Surface* surface, const SDL_Rect& clip);
  // Threads drawing beside the caller's this frame (0 while one thread keeps within the budget).
  int threads() const;
  // Threads made so far (0 until a frame needed them).
  int threadsMade() const;
  // What the last whole frame's drawing took, on all threads together.
  double lastFrameSeconds() const { return lastFrameSeconds_; }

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
  // The threads' job: each of its parts takes bands not yet drawn until none is left.
  struct Drain {
    const BandedRasterizer* rasterizer;
    void operator()(int part) const { rasterizer->DrawBands(part); }
  };

  Piece& Add(Kind kind, int top, int bottom);
  // A triangle's piece, reaching the rows its corners reach.
  void AddTriangle(Kind kind, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const Texture* texture);
  void DrawBands(int part) const;
  // Draws the pieces taken down that reach band `band`, into its rows.
  void DrawBand(int band) const;
  static void Draw(const SurfaceRasterizer& rasterizer, const Piece& piece);
  // Chooses this frame's way from the last frame's drawing time.
  void ChooseWay();

  int wantedThreads_;
  double budgetSeconds_;
  std::unique_ptr<WorkerPool> pool_;
  bool threaded_ = false;  // this frame is drawn in bands on the pool
  std::optional<SurfaceRasterizer> whole_;
  int height_ = 0;
  int bandCount_ = 0;
  std::vector<Piece> pieces_;  // its size is fixed while the threads draw
  std::vector<Reach> reaches_;  // one a piece
  std::size_t count_ = 0;      // pieces taken down
  bool overflowed_ = false;    // a frame had more than the list holds
  mutable std::atomic<int> nextBand_{0};           // the next band a part takes
  mutable std::atomic<std::int64_t> spentNanos_{0};  // this frame's drawing, all threads
  double lastFrameSeconds_ = 0.0;
  Drain drain_{this};
};

}  // namespace engine
