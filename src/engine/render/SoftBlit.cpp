// Always built with optimisation: in a debug build the intrinsics below would
// otherwise cost more than SDL's own loop.
#pragma GCC optimize("O3")
#include "engine/render/SoftBlit.h"

#include <SDL.h>
#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace nf::SoftBlit {

// Blends one ARGB pixel over another, and handles the odd pixels the vector loops leave over. The
// early returns matter for the bytes: through the shift, 255 * 255 >> 8 is 254, so opaque and
// clear pixels would come out slightly dark. Example: 0x80FF0000 over 0xFF0000FF gives red 127,
// green 0, blue 126 and alpha 127 + 126 = 253, so 0xFD7F007E.
unsigned BlendPixel(unsigned s, unsigned d) {
  unsigned a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  // Per channel: (src * alpha >> 8) + (dst * (255 - alpha) >> 8); the alpha
  // channel itself takes (alpha * 255 >> 8) from the source.
  unsigned out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    unsigned sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    unsigned mul = shift == 24 ? 255 : a;
    unsigned v = ((sc * mul) >> 8) + ((dc * (255 - a)) >> 8);
    out |= std::min(v, 255u) << shift;
  }
  return out;
}

namespace {

// Four pixels at once, the same arithmetic as BlendPixel.
inline __m128i Blend4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  // Lanes 3 and 7 hold alpha once a pixel is widened. ORing 0xFF in there makes the source alpha's
  // multiplier 255, as BlendPixel does at shift 24.
  const __m128i alphaLane = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
  const __m128i ff = _mm_set1_epi16(0xFF);
  __m128i a32 = _mm_srli_epi32(s, 24);
  // Widened to 16 bits because a product reaches 65025, which still fits an unsigned lane. The
  // later shifts must therefore be logical, not arithmetic.
  __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
  __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
  // Broadcast each pixel's alpha (lane 3 of its four) over its lanes.
  __m128i aLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF);
  __m128i aHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF);
  __m128i mulLo = _mm_or_si128(aLo, alphaLane), mulHi = _mm_or_si128(aHi, alphaLane);
  // For values 0 to 255, XOR with 0xFF equals 255 minus the value.
  __m128i invLo = _mm_xor_si128(aLo, ff), invHi = _mm_xor_si128(aHi, ff);
  __m128i rLo =
      _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sLo, mulLo), 8), _mm_srli_epi16(_mm_mullo_epi16(dLo, invLo), 8));
  __m128i rHi =
      _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sHi, mulHi), 8), _mm_srli_epi16(_mm_mullo_epi16(dHi, invHi), 8));
  __m128i mixed = _mm_packus_epi16(rLo, rHi);
  // The blend is computed for the four pixels regardless, then these masks put back the untouched
  // target where alpha is 0 and the untouched source where it is 255, matching BlendPixel's early
  // returns.
  __m128i clear = _mm_cmpeq_epi32(a32, _mm_setzero_si128());
  __m128i opaque = _mm_cmpeq_epi32(a32, _mm_set1_epi32(255));
  __m128i keepMixed = _mm_andnot_si128(_mm_or_si128(clear, opaque), mixed);
  return _mm_or_si128(keepMixed, _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(opaque, s)));
}

// Eight pixels at once where the processor has AVX2: the same steps, in
// each 128-bit half.
__attribute__((target("avx2"))) inline __m256i Blend8(__m256i s, __m256i d) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alphaLane = _mm256_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
  const __m256i ff = _mm256_set1_epi16(0xFF);
  __m256i a32 = _mm256_srli_epi32(s, 24);
  // Unpack, shuffle and pack all stay within a 128-bit half, so the final pack restores the
  // original pixel order without a cross-half permute.
  __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
  __m256i dLo = _mm256_unpacklo_epi8(d, zero), dHi = _mm256_unpackhi_epi8(d, zero);
  __m256i aLo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sLo, 0xFF), 0xFF);
  __m256i aHi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sHi, 0xFF), 0xFF);
  __m256i mulLo = _mm256_or_si256(aLo, alphaLane), mulHi = _mm256_or_si256(aHi, alphaLane);
  __m256i invLo = _mm256_xor_si256(aLo, ff), invHi = _mm256_xor_si256(aHi, ff);
  __m256i rLo = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sLo, mulLo), 8),
                                 _mm256_srli_epi16(_mm256_mullo_epi16(dLo, invLo), 8));
  __m256i rHi = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sHi, mulHi), 8),
                                 _mm256_srli_epi16(_mm256_mullo_epi16(dHi, invHi), 8));
  __m256i mixed = _mm256_packus_epi16(rLo, rHi);
  __m256i clear = _mm256_cmpeq_epi32(a32, zero);
  __m256i opaque = _mm256_cmpeq_epi32(a32, _mm256_set1_epi32(255));
  __m256i keepMixed = _mm256_andnot_si256(_mm256_or_si256(clear, opaque), mixed);
  return _mm256_or_si256(keepMixed, _mm256_or_si256(_mm256_and_si256(clear, d), _mm256_and_si256(opaque, s)));
}

// Blends n pixels of src over dst, neither of which needs alignment. The tail of up to three
// pixels goes through BlendPixel, so a pixel's result does not depend on where it falls in the
// row.
void BlendRowSse2(const std::uint32_t* src, std::uint32_t* dst, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // Runs of clear pixels (glyph gaps, sprite borders) skip the work.
    __m128i a = _mm_srli_epi32(s, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) continue;
    // Opaque runs (backgrounds, note bodies) are plain copies.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
      continue;
    }
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Blend4(s, d));
  }
  for (; i < n; ++i) dst[i] = BlendPixel(src[i], dst[i]);
}

__attribute__((target("avx2"))) void BlendRowAvx2(const std::uint32_t* src, std::uint32_t* dst, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // testz is true when no alpha bit is set in the eight pixels; testc below is true when every
    // alpha bit is set.
    if (_mm256_testz_si256(s, alpha)) continue;
    if (_mm256_testc_si256(s, alpha)) {  // all opaque
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
      continue;
    }
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), Blend8(s, d));
  }
  // Up to seven pixels remain. A row of 13 is done as 8 here, then 4 and 1 in the SSE2 version.
  BlendRowSse2(src + i, dst + i, n - i);
}

using RowFn = void (*)(const std::uint32_t*, std::uint32_t*, int);

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

// Chosen once at start-up, so the copies below pay for an indirect call per row and not for a
// processor check.
const RowFn gBlendRow = HasAvx2() ? BlendRowAvx2 : BlendRowSse2;

}  // namespace

// Blends a source rectangle with its top-left at (x, y), unscaled. False means a null surface or a
// format other than ARGB8888, with nothing drawn; a copy clipped away entirely still returns true.
// Example: from.x -2, width 10, x 5 becomes sx 0, w 8, x 7; a clip starting at 10 then makes it sx
// 3, w 5, x 10.
bool BlendCopy(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y, const SDL_Rect& clip) {
  if (!src || !dst || src->format->format != SDL_PIXELFORMAT_ARGB8888 ||
      dst->format->format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  // The source rect within its surface, moving the destination with it.
  int sx = from.x, sy = from.y, w = from.w, h = from.h;
  if (sx < 0) {
    w += sx;
    x -= sx;
    sx = 0;
  }
  if (sy < 0) {
    h += sy;
    y -= sy;
    sy = 0;
  }
  // The width or height may turn negative from here on; the test before the loop catches that.
  w = std::min(w, src->w - sx);
  h = std::min(h, src->h - sy);
  // Then the destination within the clip and the surface.
  int cx0 = std::max(clip.x, 0), cy0 = std::max(clip.y, 0);
  int cx1 = std::min(clip.x + clip.w, dst->w), cy1 = std::min(clip.y + clip.h, dst->h);
  if (x < cx0) {
    // The source start moves with the destination, so the pixels that remain keep their place in
    // the picture.
    sx += cx0 - x;
    w -= cx0 - x;
    x = cx0;
  }
  if (y < cy0) {
    sy += cy0 - y;
    h -= cy0 - y;
    y = cy0;
  }
  w = std::min(w, cx1 - x);
  h = std::min(h, cy1 - y);
  if (w <= 0 || h <= 0) return true;
  const auto* srcBase = static_cast<const std::uint8_t*>(src->pixels);
  auto* dstBase = static_cast<std::uint8_t*>(dst->pixels);
  for (int row = 0; row < h; ++row) {
    // Pitch counts bytes and may exceed the row's pixels, so the row is found with byte pointers
    // before the column is added in pixels.
    const auto* s = reinterpret_cast<const std::uint32_t*>(srcBase + static_cast<size_t>(sy + row) * src->pitch) + sx;
    auto* d = reinterpret_cast<std::uint32_t*>(dstBase + static_cast<size_t>(y + row) * dst->pitch) + x;
    gBlendRow(s, d, w);
  }
  return true;
}

// Unlike BlendCopy, a source rectangle that is empty or reaches outside its surface is refused
// with false, not trimmed. The clipping then works on the destination alone, and the source column
// and row are derived from what is left.
bool BlendCopyMirrored(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y,
                       const SDL_Rect& clip, bool flipX, bool flipY) {
  if (!src || !dst || src->format->format != SDL_PIXELFORMAT_ARGB8888 ||
      dst->format->format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  if (from.x < 0 || from.y < 0 || from.w <= 0 || from.h <= 0 || from.x + from.w > src->w || from.y + from.h > src->h)
    return false;
  int x0 = std::max({clip.x, 0, x}), y0 = std::max({clip.y, 0, y});
  int x1 = std::min({clip.x + clip.w, dst->w, x + from.w}), y1 = std::min({clip.y + clip.h, dst->h, y + from.h});
  if (x1 <= x0 || y1 <= y0) return true;
  int w = x1 - x0;
  // Destination column c shows source column from.x + (from.w - 1 - (c - x)) when mirrored.
  int firstCol = flipX ? from.x + from.w - 1 - (x0 - x) : from.x + (x0 - x);
  // The row blenders read forwards only, so a horizontally mirrored row is first reversed into
  // this buffer. It persists per thread, so it allocates only when a wider row than before
  // arrives.
  thread_local std::vector<std::uint32_t> row;
  if (flipX) row.resize(static_cast<size_t>(w));
  const auto* srcBase = static_cast<const std::uint8_t*>(src->pixels);
  auto* dstBase = static_cast<std::uint8_t*>(dst->pixels);
  for (int dy = y0; dy < y1; ++dy) {
    // With from.y 0, height 4 and y 10, a vertical flip makes target row 10 read source row 3 and
    // row 13 read row 0.
    int sy = flipY ? from.y + from.h - 1 - (dy - y) : from.y + (dy - y);
    const auto* s = reinterpret_cast<const std::uint32_t*>(srcBase + static_cast<size_t>(sy) * src->pitch);
    auto* d = reinterpret_cast<std::uint32_t*>(dstBase + static_cast<size_t>(dy) * dst->pitch) + x0;
    if (flipX) {
      // With from.x 0, width 4, x 10 and a clip starting at 11, firstCol is 2 and the row takes
      // columns 2, 1, 0.
      for (int i = 0; i < w; ++i) row[static_cast<size_t>(i)] = s[firstCol - i];
      gBlendRow(row.data(), d, w);
    } else {
      gBlendRow(s + firstCol, d, w);
    }
  }
  return true;
}

// Fills the part of rect inside clip and the surface with a straight-alpha colour. The rounding
// differs from BlendPixel: it divides by 255 instead of shifting, so alpha 0 leaves the target
// exact and 255 replaces it without special cases.
bool BlendFill(SDL_Surface* dst, const SDL_Rect& rect, const SDL_Rect& clip, std::uint8_t r, std::uint8_t g,
               std::uint8_t b, std::uint8_t a) {
  if (!dst || dst->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  int x0 = std::max({rect.x, clip.x, 0}), y0 = std::max({rect.y, clip.y, 0});
  int x1 = std::min({rect.x + rect.w, clip.x + clip.w, dst->w}),
      y1 = std::min({rect.y + rect.h, clip.y + clip.h, dst->h});
  if (x1 <= x0 || y1 <= y0) return true;
  // Per channel: target * (255 - alpha) / 255 + the premultiplied colour;
  // (v + 1 + (v >> 8)) >> 8 is v / 255 exactly for every product here.
  const unsigned inva = 255u - a;
  // Premultiplied once, as it is the same for the whole fill. Red 200 at alpha 128 adds 100; over
  // a target red of 50, 50 * 127 / 255 gives 24, so the result is 124.
  const std::uint32_t add = (std::uint32_t{a} << 24) | ((r * a / 255u) << 16) | ((g * a / 255u) << 8) | (b * a / 255u);
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
  const __m128i inv16 = _mm_set1_epi16(static_cast<short>(inva));
  const __m128i add8 = _mm_set1_epi32(static_cast<int>(add));
  auto fill4 = [&](__m128i d) {
    __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inv16);
    __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inv16);
    lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, one), _mm_srli_epi16(lo, 8)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(hi, one), _mm_srli_epi16(hi, 8)), 8);
    return _mm_adds_epu8(_mm_packus_epi16(lo, hi), add8);
  };
  auto* base = static_cast<std::uint8_t*>(dst->pixels);
  for (int y = y0; y < y1; ++y) {
    auto* d = reinterpret_cast<std::uint32_t*>(base + static_cast<size_t>(y) * dst->pitch);
    int x = x0;
    for (; x + 4 <= x1; x += 4) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), fill4(v));
    }
    // The last pixels use the same arithmetic with one pixel in the low lane, so the right edge
    // rounds like the rest.
    for (; x < x1; ++x)
      d[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(fill4(_mm_cvtsi32_si128(static_cast<int>(d[x])))));
  }
  return true;
}

bool WideRowsAvailable() { return HasAvx2(); }

// Runs a chosen row version regardless of the start-up choice. Asking for wide without AVX2
// quietly runs SSE2, so check WideRowsAvailable first when comparing the two.
void BlendRow(const std::uint32_t* src, std::uint32_t* dst, int n, bool wide) {
  (wide && HasAvx2() ? BlendRowAvx2 : BlendRowSse2)(src, dst, n);
}

}  // namespace nf::SoftBlit
