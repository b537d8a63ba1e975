/*
 * Draws a song's analysis as rows over one shared time axis and saves the picture as an image.
 * Write first asks Layout::For for the scale and the rows' positions, then paints through a
 * Canvas, placing every time with Layout::X so that the rows line up. Later fills cover earlier
 * ones, so the order of the drawing calls matters. Without a font the picture is still made, only
 * without its text.
 */
#include "tools/import/WaveformPlot.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/platform/sdl/ImageFile.h"
#include "engine/render/sdl/TextCache.h"

namespace tools {
namespace {

struct FreeSurface {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;
struct CloseFont {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, CloseFont>;

// Room for the row names, which Write draws from x = 10, left of where time 0 falls.
constexpr int kLeftMargin = 90;
constexpr int kRightMargin = 20;
constexpr int kHeaderHeight = 64;
constexpr int kTextSize = 14;

// Draws on one RGB surface.
class Canvas {
 public:
  // Borrows both pointers, so the surface and font must outlive the canvas. The font may be null.
  Canvas(SDL_Surface* surface, TTF_Font* font) : surface_(surface), font_(font) {}

  void Fill(int x, int y, int w, int h, unsigned rgb) {
    SDL_Rect r{x, y, w, h};
    // SDL clips the rectangle to the surface, so a mark partly outside the picture is cut at the
    // edge.
    SDL_FillRect(surface_, &r, SDL_MapRGB(surface_->format, Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0)));
  }
  // Text with its top-left corner at (x, y), or its top centre when `centred`; returns its width.
  int Text(const std::string& text, int x, int y, unsigned rgb = WaveformPlot::Colors::kText, bool centred = false) {
    // A width of 0 lets callers that place things after the text carry on when nothing was drawn.
    if (!font_ || text.empty()) return 0;
    const SDL_Color color{Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0), 255};
    Surface rendered(TTF_RenderUTF8_Blended(font_, text.c_str(), color));
    if (!rendered) return 0;
    SDL_Rect at{centred ? x - rendered->w / 2 : x, y, rendered->w, rendered->h};
    SDL_BlitSurface(rendered.get(), nullptr, surface_, &at);
    return rendered->w;
  }

 private:
  static Uint8 Channel(unsigned rgb, int shift) { return static_cast<Uint8>((rgb >> shift) & 0xFFu); }
  SDL_Surface* surface_;
  TTF_Font* font_;
};

// Blends `rgb` toward the background by `share` (0: background, 1: the colour).
unsigned Shade(unsigned rgb, double share) {
  unsigned out = 0;
  for (int shift : {16, 8, 0}) {
    const double c = ((rgb >> shift) & 0xFFu), b = ((WaveformPlot::Colors::kBackground >> shift) & 0xFFu);
    // Each channel is mixed alone: background 40, colour 200 and share 0.25 give 80. Clamping the
    // share keeps the result within 0..255, so it cannot spill into the neighbouring channel's
    // bits.
    out |= static_cast<unsigned>(std::lround(b + (c - b) * std::clamp(share, 0.0, 1.0))) << shift;
  }
  return out;
}

std::string Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void DrawLegend(Canvas& canvas, int x, int y) {
  struct Entry {
    unsigned color;
    const char* text;
  };
  for (const Entry& e : {Entry{WaveformPlot::Colors::kSegment, "segment (shade: loudness)"},
                         Entry{WaveformPlot::Colors::kBeat, "beat"}, Entry{WaveformPlot::Colors::kWave, "waveform"},
                         Entry{WaveformPlot::Colors::kOnset, "onset (height: strength)"}}) {
    canvas.Fill(x, y + 3, 12, 12, e.color);
    // Moves past the 12-pixel swatch with its gap, the text and a gap before the next entry.
    x += 18 + canvas.Text(e.text, x + 18, y) + 24;
  }
}

void DrawWave(Canvas& canvas, const WaveformPlot::Layout& at, const std::vector<float>& mono, int sampleRate) {
  const int middle = (at.waveTop + at.waveBottom) / 2;
  const double half = (at.waveBottom - at.waveTop) / 2.0;
  canvas.Fill(at.left, middle, at.width - at.left - kRightMargin, 1, WaveformPlot::Colors::kGrid);
  // At 44100 Hz and 50 pixels per second, one column covers 882 samples.
  const double samplesPerPixel = sampleRate / at.pixelsPerSecond;
  for (int x = at.left; x < at.width - kRightMargin; ++x) {
    const auto from = static_cast<std::size_t>((x - at.left) * samplesPerPixel);
    // The extra 1 makes a column share a sample with the next and gives it at least one sample
    // even when a pixel spans less than that.
    const auto to = std::min(mono.size(), static_cast<std::size_t>((x - at.left + 1) * samplesPerPixel) + 1);
    // The picture has a minimum width, so a short song can run out of samples before the right
    // margin.
    if (from >= mono.size()) break;
    // Starting both at 0 makes each column touch the middle line, even where all its samples have
    // one sign.
    float low = 0.0f, high = 0.0f;
    for (std::size_t i = from; i < to; ++i) {
      low = std::min(low, mono[i]);
      high = std::max(high, mono[i]);
    }
    // y grows downward, so peaks are subtracted from the middle. In a row 200 high, a sample of
    // 0.5 reaches 50 pixels up, and samples beyond 1 stop at the row's edge.
    const int top = middle - static_cast<int>(std::lround(std::min(1.0f, high) * half));
    const int bottom = middle - static_cast<int>(std::lround(std::max(-1.0f, low) * half));
    canvas.Fill(x, top, 1, bottom - top + 1, WaveformPlot::Colors::kWave);
  }
}

// A tick every second, a label every 5 s (10 s on a long song), a grid line at each label.
void DrawAxis(Canvas& canvas, const WaveformPlot::Layout& at, double seconds) {
  // A song of exactly 240 s still gets a label every 5 s.
  const int every = seconds > 240.0 ? 10 : 5;
  canvas.Fill(at.left, at.axisTop, at.X(seconds) - at.left + 1, 1, WaveformPlot::Colors::kText);
  for (int s = 0; s <= static_cast<int>(seconds); ++s) {
    const bool labelled = s % every == 0;
    canvas.Fill(at.X(s), at.axisTop, 1, labelled ? 8 : 4, WaveformPlot::Colors::kText);
    if (!labelled) continue;
    // Second 0 gets no grid line, as it would only mark the rows' left edge.
    if (s > 0) canvas.Fill(at.X(s), at.segmentsTop, 1, at.onsetsBottom - at.segmentsTop, WaveformPlot::Colors::kGrid);
    canvas.Text(std::to_string(s) + " s", at.X(s), at.axisTop + 10, WaveformPlot::Colors::kText, true);
  }
}

}  // namespace

int WaveformPlot::Layout::X(double seconds) const {
  return left + static_cast<int>(std::lround(seconds * pixelsPerSecond));
}

WaveformPlot::Layout WaveformPlot::Layout::For(double seconds) {
  Layout at;
  at.left = kLeftMargin;
  // Long songs shrink the scale so the graph fits kMaxWidth. Counting at least 1 s keeps an empty
  // song from dividing by zero.
  at.pixelsPerSecond = std::min(kPixelsPerSecond, (kMaxWidth - kLeftMargin - kRightMargin) / std::max(seconds, 1.0));
  // X needs left and pixelsPerSecond, so both are set before this line. The extra 1 makes room for
  // the column at the song's very end.
  at.width = std::max(at.X(seconds) + kRightMargin + 1, 700);
  // Each row starts from the one above, so changing a height moves all below it: segments 64 to
  // 86, beats 92 to 114, wave 120 to 320, onsets 326 to 426, axis at 430, total height 464.
  at.segmentsTop = kHeaderHeight;
  at.segmentsBottom = at.segmentsTop + 22;
  at.beatsTop = at.segmentsBottom + 6;
  at.beatsBottom = at.beatsTop + 22;
  at.waveTop = at.beatsBottom + 6;
  at.waveBottom = at.waveTop + 200;
  at.onsetsTop = at.waveBottom + 6;
  at.onsetsBottom = at.onsetsTop + 100;
  at.axisTop = at.onsetsBottom + 4;
  at.height = at.axisTop + 34;
  return at;
}

bool WaveformPlot::Write(const std::filesystem::path& png, const std::string& title, const std::vector<float>& mono,
                         int sampleRate, const SongTracks& tracks, std::string* error) {
  // sampleRate must be positive, since it divides here and sets the samples per column in
  // DrawWave.
  const double seconds = static_cast<double>(mono.size()) / sampleRate;
  const Layout at = Layout::For(seconds);
  Surface surface(SDL_CreateRGBSurfaceWithFormat(0, at.width, at.height, 24, SDL_PIXELFORMAT_RGB24));
  if (!surface) {
    *error = std::string("cannot make the picture: ") + SDL_GetError();
    return false;
  }
  // SDL_ttf is started only if nobody has done so yet. If that or opening the font fails, font
  // stays null and Canvas::Text draws nothing.
  const bool ttf = TTF_WasInit() > 0 || TTF_Init() == 0;
  Font font(ttf ? TTF_OpenFont(engine::TextCache::kRegularFont, kTextSize) : nullptr);
  Canvas canvas(surface.get(), font.get());
  canvas.Fill(0, 0, at.width, at.height, Colors::kBackground);

  canvas.Text(title + "  -  " + Number("%.1f BPM", tracks.tempo) + "  -  " + Number("%.1f s", seconds) + ", " +
                  std::to_string(tracks.onsets.size()) + " onsets, " + std::to_string(tracks.beats.size()) +
                  " beats, " + std::to_string(tracks.segments.size()) + " segments",
              at.left, 10);
  DrawLegend(canvas, at.left, 34);
  canvas.Text("segments", 10, at.segmentsTop + 3);
  canvas.Text("beats", 10, at.beatsTop + 3);
  canvas.Text("waveform", 10, (at.waveTop + at.waveBottom) / 2 - 8);
  canvas.Text("onsets", 10, (at.onsetsTop + at.onsetsBottom) / 2 - 8);
  canvas.Text("1", kLeftMargin - 14, at.onsetsTop - 2, Colors::kGrid);
  canvas.Text("0", kLeftMargin - 14, at.onsetsBottom - 16, Colors::kGrid);

  for (const auto& segment : tracks.segments) {
    const int from = at.X(segment.timestamp), to = at.X(segment.timestamp + segment.length);
    // The shade starts at a quarter so that a segment of value 0 still shows; a value of 0.4 gives
    // a share of 0.55.
    canvas.Fill(from, at.segmentsTop, std::max(1, to - from), at.segmentsBottom - at.segmentsTop,
                Shade(Colors::kSegment, 0.25 + 0.75 * segment.value));
    // A background-coloured column at the segment's start separates it from the one before.
    canvas.Fill(from, at.segmentsTop, 1, at.segmentsBottom - at.segmentsTop, Colors::kBackground);
  }
  // The axis comes before the wave and the onsets, so its grid lines lie behind them.
  DrawAxis(canvas, at, seconds);
  DrawWave(canvas, at, mono, sampleRate);
  for (const auto& beat : tracks.beats)
    canvas.Fill(at.X(beat.timestamp), at.beatsTop, 1, at.beatsBottom - at.beatsTop, Colors::kBeat);
  for (const auto& onset : tracks.onsets) {
    // Bars grow up from the row's bottom: strength 0.35 gives 35 of 100 pixels, and the minimum of
    // 2 keeps the weakest onsets visible.
    const int height = std::max(2, static_cast<int>(std::lround(onset.strength * (at.onsetsBottom - at.onsetsTop))));
    canvas.Fill(at.X(onset.timestamp), at.onsetsBottom - height, 1, height, Colors::kOnset);
  }

  return engine::ImageFile::Save(surface.get(), png.string(), error);
}

}  // namespace tools
