#include "engine/render/sdl/PixelMixing.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::pixel_mixing {

// The colour's share is worked out once. Each channel's sum stays below 255 (share + what
// shows through is at most 255 * 255 / 256), so BlendOver's clamp never acts and the channels
// are mixed two at a time in 16-bit fields of one word without carrying into each other.
void BlendSpan(std::uint32_t* pixels, int count, std::uint32_t src) {
  const std::uint32_t a = src >> 24, keep = 255 - a;
  const std::uint32_t share = ((a * 255) >> 8) << 24 | ((((src >> 16) & 0xff) * a) >> 8) << 16 |
                              ((((src >> 8) & 0xff) * a) >> 8) << 8 | (((src & 0xff) * a) >> 8);
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at once, a channel in each 16-bit lane: d * keep >> 8 there is what the
  // channel's field gives.
  const __m128i zero = _mm_setzero_si128(), keeps = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i shares = _mm_set1_epi32(static_cast<int>(share));
  auto scaled = [&](__m128i half) { return _mm_srli_epi16(_mm_mullo_epi16(half, keeps), 8); };
  for (; i + 4 <= count; i += 4) {
    auto* at = reinterpret_cast<__m128i*>(pixels + i);
    const __m128i d = _mm_loadu_si128(at);
    const __m128i kept = _mm_packus_epi16(scaled(_mm_unpacklo_epi8(d, zero)), scaled(_mm_unpackhi_epi8(d, zero)));
    _mm_storeu_si128(at, _mm_add_epi8(shares, kept));
  }
#endif
  for (; i < count; ++i) {
    const std::uint32_t d = pixels[i];
    const std::uint32_t redBlue = (((d & 0x00ff00ffu) * keep) >> 8) & 0x00ff00ffu;
    const std::uint32_t alphaGreen = (((d >> 8) & 0x00ff00ffu) * keep) & 0xff00ff00u;
    pixels[i] = share + redBlue + alphaGreen;
  }
}

namespace {

// x / 255 for two products x <= 255 * 255 held in the 16-bit fields of one word: within that
// range (x + 1 + x / 256) / 256 is exact, and no field carries into the next.
std::uint32_t DivideFieldsBy255(std::uint32_t x) {
  return ((x + 0x00010001u + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// A premultiplied texel over `dst`: each channel of dst scaled by 255 - alpha, divided by 255,
// added to the texel's. The sums stay within 255 (a premultiplied channel is at most alpha).
std::uint32_t PremultipliedOver(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t keep = 255 - (src >> 24);
  return src + DivideFieldsBy255((dst & 0x00ff00ffu) * keep) +
         (DivideFieldsBy255(((dst >> 8) & 0x00ff00ffu) * keep) << 8);
}

#if defined(__SSE2__)
// x / 255 in each 16-bit lane, for x <= 255 * 255, as DivideFieldsBy255 finds it.
__m128i DivideLanesBy255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// TintedTexel of four texels (R G B A bytes each) at once, a channel in each 16-bit lane, in
// the order of the packed result's bytes (B G R A). An opaque texel's channels times 255 / 255
// are themselves, so every texel is premultiplied.
__m128i FourTintedTexels(__m128i texels, const SDL_Color& tint) {
  const __m128i tints = _mm_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a);
  const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  auto tintTwo = [&](__m128i rgba) {
    const __m128i bgra =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(rgba, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
    const __m128i tinted = DivideLanesBy255(_mm_mullo_epi16(bgra, tints));
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, 0xff), 0xff);
    const __m128i premultiplied = DivideLanesBy255(_mm_mullo_epi16(tinted, alpha));
    return _mm_or_si128(_mm_andnot_si128(alphaLanes, premultiplied), _mm_and_si128(alphaLanes, tinted));
  };
  const __m128i zero = _mm_setzero_si128();
  return _mm_packus_epi16(tintTwo(_mm_unpacklo_epi8(texels, zero)), tintTwo(_mm_unpackhi_epi8(texels, zero)));
}

// PremultipliedOver of four texels over four pixels at once, a channel in each 16-bit lane:
// the products and the division by 255 stay within 16 bits (255 * 255 + 1 + 254 < 65536), so
// each lane sums as its field does in the word.
void FourTexelsOver(const std::uint32_t* texels, std::uint32_t* pixels) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels));
  const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
  auto mix = [&](__m128i srcHalf, __m128i dstHalf) {
    // Each pixel's alpha (lane 3 of its four) across its lanes.
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(srcHalf, 0xff), 0xff);
    return DivideLanesBy255(_mm_mullo_epi16(dstHalf, _mm_sub_epi16(full, alpha)));
  };
  const __m128i low = mix(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
  const __m128i high = mix(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_add_epi8(src, _mm_packus_epi16(low, high)));
}
#endif

}  // namespace

void TintedTexels(const std::uint8_t* texelRow, std::uint32_t posX, std::uint32_t step, int count,
                  const SDL_Color& tint, std::uint32_t* out) {
  int i = 0;
#if defined(__SSE2__)
  auto texelAt = [&](std::uint32_t at) {
    std::uint32_t texel;
    std::memcpy(&texel, texelRow + (at >> 16) * 4, 4);
    return static_cast<int>(texel);
  };
  for (; i + 4 <= count; i += 4, posX += 4 * step) {
    const __m128i texels =
        _mm_setr_epi32(texelAt(posX), texelAt(posX + step), texelAt(posX + 2 * step), texelAt(posX + 3 * step));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), FourTintedTexels(texels, tint));
  }
#endif
  for (; i < count; ++i, posX += step) out[i] = TintedTexel(texelRow + (posX >> 16) * 4, tint);
}

void TintedRun(const std::uint8_t* texels, int count, const SDL_Color& tint, std::uint32_t* out) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i * 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), FourTintedTexels(four, tint));
  }
#endif
  for (; i < count; ++i) out[i] = TintedTexel(texels + i * 4, tint);
}

void TexelsOver(const std::uint32_t* texels, std::uint32_t* pixels, int count) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4) FourTexelsOver(texels + i, pixels + i);
#endif
  for (; i < count; ++i) pixels[i] = PremultipliedOver(texels[i], pixels[i]);
}

}  // namespace engine::pixel_mixing
