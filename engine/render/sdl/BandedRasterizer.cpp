/*
 * Records a frame's pieces in a list and replays them in order, either in one pass over the whole
 * surface or band by band on a pool whose parts share one band counter. Begin sets the surface and
 * picks the way, the drawing calls store pieces with the bands they can reach, and Flush draws and
 * empties the list, also in mid-frame when it is full. End turns the summed drawing time into the
 * figure the next Begin judges by, so a frame needs both calls.
 */
#include "engine/render/sdl/BandedRasterizer.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include "engine/core/WorkerPool.h"

namespace engine {
namespace {

// Clamped before the cast, since converting a float that does not fit an int is undefined. The
// cast truncates towards zero, so -0.5 gives row 0.
int Row(float y) { return static_cast<int>(std::clamp(y, -1e6f, 1e6f)); }

std::int64_t NowNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

BandedRasterizer::BandedRasterizer(int threads, double budgetSeconds)
    : wantedThreads_(threads), budgetSeconds_(budgetSeconds) {}

BandedRasterizer::~BandedRasterizer() { End(); }

int BandedRasterizer::threads() const { return threaded_ ? pool_->workers() : 0; }

int BandedRasterizer::threadsMade() const { return pool_ ? pool_->workers() : 0; }

void BandedRasterizer::ChooseWay() {
  if (wantedThreads_ <= 0) return;
  // With the default budget, a frame of 8 ms or more turns the bands on and one below 5.6 ms turns
  // them off; anything between keeps the present way.
  if (!threaded_ && lastFrameSeconds_ >= budgetSeconds_) {
    if (!pool_) pool_ = std::make_unique<WorkerPool>(WorkerPool::WorkersFor(wantedThreads_));
    // A pool without workers would only add overhead, so drawing then stays in one pass.
    threaded_ = pool_->workers() > 0;
  } else if (threaded_ && lastFrameSeconds_ < kBackToOneThread * budgetSeconds_) {
    threaded_ = false;
  }
}

void BandedRasterizer::Begin(SDL_Surface* surface, const SDL_Rect& clip) {
  // Must come first: the old pieces belong to the old surface, and the list may only be resized
  // and the way changed once they are drawn.
  Flush();
  if (overflowed_) pieces_.resize(2 * pieces_.size());
  if (pieces_.empty()) pieces_.resize(kFirstCapacity);
  reaches_.resize(pieces_.size());
  overflowed_ = false;
  ChooseWay();
  spentNanos_.store(0, std::memory_order_relaxed);
  whole_.emplace(surface, clip);
  height_ = surface->h;
  // Rounded up, so a shorter last band covers the remainder: 1000 rows give 16 bands, the last one
  // holding 40 rows.
  bandCount_ = (height_ + kBandRows - 1) / kBandRows;
}

// `bottom` is exclusive. The returned piece lies in the reused list, so the caller fills it in
// before adding another.
BandedRasterizer::Piece& BandedRasterizer::Add(Kind kind, int top, int bottom) {
  if (count_ == pieces_.size()) {
    overflowed_ = true;
    // Drawing the full list now keeps the order, as later pieces land on top of these.
    Flush();
  }
  // The band holding the top row, and the first band past the bottom one (rows above the
  // surface divide towards zero, into the first band, as they should).
  auto band = [this](int index) { return static_cast<std::uint16_t>(std::clamp(index, 0, bandCount_)); };
  // Rows 60 up to 130 give 60 / 64 = 0 and (130 + 63) / 64 = 3, so bands 0, 1 and 2.
  reaches_[count_] = {band(top / kBandRows), band((bottom + kBandRows - 1) / kBandRows)};
  Piece& piece = pieces_[count_++];
  piece.kind = kind;
  return piece;
}

void BandedRasterizer::Clear(const SDL_Color& bars, const SDL_Color& area) {
  // Reaches every band; the halved limits leave room for the rounding in Add without overflowing.
  Piece& piece = Add(Kind::Clear, INT_MIN / 2, INT_MAX / 2);
  piece.clear = {bars, area};
}

// The rows a triangle's corners reach are widened by one row either way: corners are
// truncated to whole pixels when drawn.
void BandedRasterizer::AddTriangle(Kind kind, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                                   const Texture* texture) {
  const float ay = a.position.y, by = b.position.y, cy = c.position.y;
  Piece& piece = Add(kind, Row(std::min({ay, by, cy})) - 1, Row(std::max({ay, by, cy})) + 2);
  piece.triangle = {{a, b, c}, texture};
}

void BandedRasterizer::Fill(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, bool blend) {
  AddTriangle(blend ? Kind::Blend : Kind::Fill, a, b, c, nullptr);
}

void BandedRasterizer::Copy(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const Texture& texture) {
  AddTriangle(Kind::Copy, a, b, c, &texture);
}

bool BandedRasterizer::CopyStretched(const Texture& texture, const SDL_Rect& source, const SDL_Rect& target,
                                     const SDL_Color& tint) {
  if (!whole_->CanCopyStretched(texture, source, target, tint)) return false;
  Piece& piece = Add(Kind::Stretch, target.y, target.y + target.h);
  piece.stretch = {&texture, source, target, tint};
  return true;
}

void BandedRasterizer::FillRect(const SDL_FRect& rect, const SDL_Color& color) {
  const int top = Row(rect.y);
  // At least one row, or a thin rectangle at row 64 would get the empty reach [1, 1) and be
  // skipped.
  Piece& piece = Add(Kind::Rect, top, top + std::max(Row(rect.h), 1));
  piece.fill = {rect, color};
}

void BandedRasterizer::Draw(const SurfaceRasterizer& rasterizer, const Piece& piece) {
  switch (piece.kind) {
    case Kind::Clear: rasterizer.Clear(piece.clear.bars, piece.clear.area); break;
    case Kind::Fill:
    case Kind::Blend: rasterizer.Fill(piece.triangle.v, piece.kind == Kind::Blend); break;
    case Kind::Copy: rasterizer.Copy(piece.triangle.v, *piece.triangle.texture); break;
    case Kind::Stretch:
      rasterizer.CopyStretched(*piece.stretch.texture, piece.stretch.source, piece.stretch.target, piece.stretch.tint);
      break;
    case Kind::Rect: rasterizer.FillRect(piece.fill.rect, piece.fill.color); break;
  }
}

void BandedRasterizer::DrawBand(int band) const {
  const int top = band * kBandRows, bottom = std::min(top + kBandRows, height_);
  const SurfaceRasterizer rows = whole_->Band(top, bottom);
  for (std::size_t i = 0; i < count_; ++i)
    if (reaches_[i].first <= band && band < reaches_[i].end) Draw(rows, pieces_[i]);
}

void BandedRasterizer::DrawBands(int /*part*/) const {
  const std::int64_t start = NowNanos();
  // fetch_add hands out each band number once, so no two parts draw the same rows. Numbers past
  // the last band just end the loop.
  for (int band = nextBand_.fetch_add(1, std::memory_order_relaxed); band < bandCount_;
       band = nextBand_.fetch_add(1, std::memory_order_relaxed))
    DrawBand(band);
  spentNanos_.fetch_add(NowNanos() - start, std::memory_order_relaxed);
}

void BandedRasterizer::Flush() {
  if (!whole_ || count_ == 0) return;
  if (threaded_) {
    // Reset for each flush, since a frame may flush several times and the last one left the
    // counter past the end.
    nextBand_.store(0, std::memory_order_relaxed);
    pool_->Run(pool_->workers() + 1, drain_);
  } else {
    const std::int64_t start = NowNanos();
    for (std::size_t i = 0; i < count_; ++i) Draw(*whole_, pieces_[i]);
    spentNanos_.fetch_add(NowNanos() - start, std::memory_order_relaxed);
  }
  count_ = 0;
}

void BandedRasterizer::End() {
  Flush();
  // Only with a frame open, so a repeated End, such as the destructor's, keeps the last measured
  // time.
  if (whole_) lastFrameSeconds_ = static_cast<double>(spentNanos_.load(std::memory_order_relaxed)) * 1e-9;
  whole_.reset();
}

}  // namespace engine
