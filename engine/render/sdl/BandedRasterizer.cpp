#include "engine/render/sdl/BandedRasterizer.h"

#include <algorithm>
#include <climits>
#include <thread>

#include "engine/core/WorkerPool.h"

namespace engine {
namespace {

int Row(float y) { return static_cast<int>(std::clamp(y, -1e6f, 1e6f)); }

// Rounds over the bands with nothing to draw before a waiting thread lets others run.
constexpr int kIdleRoundsBeforeYield = 64;

}  // namespace

BandedRasterizer::BandedRasterizer(int threads) : wantedThreads_(threads) {}

BandedRasterizer::~BandedRasterizer() { End(); }

int BandedRasterizer::threads() const { return pool_ ? pool_->workers() : 0; }

bool BandedRasterizer::threaded() const { return threads() > 0; }

void BandedRasterizer::Begin(SDL_Surface* surface, const SDL_Rect& clip) {
  Flush();
  if (overflowed_) pieces_.resize(2 * pieces_.size());
  if (pieces_.empty()) pieces_.resize(kFirstCapacity);
  reaches_.resize(pieces_.size());
  overflowed_ = false;
  if (!pool_ && wantedThreads_ > 0) pool_ = std::make_unique<WorkerPool>(WorkerPool::WorkersFor(wantedThreads_));
  if (threaded()) pool_->Wake();  // the frame's first pieces are a moment away
  whole_.emplace(surface, clip);
  height_ = surface->h;
  bandCount_ = (height_ + kBandRows - 1) / kBandRows;
  if (bandCount_ > bandCapacity_) {
    bands_ = std::make_unique<Band[]>(static_cast<std::size_t>(bandCount_));
    bandCapacity_ = bandCount_;
  }
}

BandedRasterizer::Piece& BandedRasterizer::Add(Kind kind, int top, int bottom) {
  if (count_ == pieces_.size()) {
    overflowed_ = true;
    Flush();
  }
  if (threaded() && count_ % kShowEvery == 0 && count_ > 0) Show();
  // The band holding the top row, and the first band past the bottom one (rows above the
  // surface divide towards zero, into the first band, as they should).
  auto band = [this](int index) { return static_cast<std::uint16_t>(std::clamp(index, 0, bandCount_)); };
  reaches_[count_] = {band(top / kBandRows), band((bottom + kBandRows - 1) / kBandRows)};
  Piece& piece = pieces_[count_++];
  piece.kind = kind;
  return piece;
}

void BandedRasterizer::Show() {
  if (!drawing_) {
    drawing_ = true;
    pool_->Start(pool_->workers() + 1, drain_);
  }
  shown_.store(count_, std::memory_order_release);
}

void BandedRasterizer::Clear(const SDL_Color& bars, const SDL_Color& area) {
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
  Piece& piece = Add(Kind::Rect, top, top + std::max(Row(rect.h), 1));
  piece.fill = {rect, color};
}

void BandedRasterizer::Draw(const SurfaceRasterizer& rasterizer, const Piece& piece) {
  switch (piece.kind) {
    case Kind::Clear:
      rasterizer.Clear(piece.clear.bars, piece.clear.area);
      break;
    case Kind::Fill:
    case Kind::Blend:
      rasterizer.Fill(piece.triangle.v, piece.kind == Kind::Blend);
      break;
    case Kind::Copy:
      rasterizer.Copy(piece.triangle.v, *piece.triangle.texture);
      break;
    case Kind::Stretch:
      rasterizer.CopyStretched(*piece.stretch.texture, piece.stretch.source, piece.stretch.target, piece.stretch.tint);
      break;
    case Kind::Rect:
      rasterizer.FillRect(piece.fill.rect, piece.fill.color);
      break;
  }
}

bool BandedRasterizer::DrawBand(int band, std::size_t shown) const {
  Band& state = bands_[static_cast<std::size_t>(band)];
  if (state.busy.exchange(true, std::memory_order_acquire)) return false;
  const std::size_t from = state.drawn.load(std::memory_order_relaxed);
  if (from < shown) {
    const int top = band * kBandRows, bottom = std::min(top + kBandRows, height_);
    const SurfaceRasterizer rows = whole_->Band(top, bottom);
    for (std::size_t i = from; i < shown; ++i)
      if (reaches_[i].first <= band && band < reaches_[i].end) Draw(rows, pieces_[i]);
    state.drawn.store(shown, std::memory_order_release);
  }
  state.busy.store(false, std::memory_order_release);
  return true;
}

// Each part starts at a band of its own and goes round them all, drawing any that is behind;
// it ends once the list is closed and every band has drawn all of it.
void BandedRasterizer::DrawBands(int part) const {
  const int parts = pool_->workers() + 1;
  const int start = part * bandCount_ / parts;
  for (int idle = 0;;) {
    const bool closed = closed_.load(std::memory_order_acquire);  // before the count: final once closed
    const std::size_t shown = shown_.load(std::memory_order_acquire);
    bool behind = false, drew = false;
    for (int i = 0; i < bandCount_; ++i) {
      const int band = (start + i) % bandCount_;
      if (bands_[static_cast<std::size_t>(band)].drawn.load(std::memory_order_acquire) >= shown) continue;
      behind = true;
      drew |= DrawBand(band, shown);
    }
    if (closed && !behind) return;
    idle = drew ? 0 : idle + 1;
    // Waiting long for pieces: the thread taking them down may need this core.
    if (idle > kIdleRoundsBeforeYield)
      std::this_thread::yield();
    else if (!drew)
      WorkerPool::Pause();
  }
}

void BandedRasterizer::Flush() {
  if (!whole_) return;
  if (!threaded()) {
    for (std::size_t i = 0; i < count_; ++i) Draw(*whole_, pieces_[i]);
    count_ = 0;
    return;
  }
  if (count_ > 0) Show();
  if (drawing_) {
    closed_.store(true, std::memory_order_release);
    pool_->Finish();
    drawing_ = false;
  }
  closed_.store(false, std::memory_order_relaxed);
  shown_.store(0, std::memory_order_relaxed);
  for (int band = 0; band < bandCount_; ++band) bands_[static_cast<std::size_t>(band)].drawn.store(0, std::memory_order_relaxed);
  count_ = 0;
}

void BandedRasterizer::End() {
  Flush();
  whole_.reset();
}

}  // namespace engine
