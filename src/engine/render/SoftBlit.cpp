// Always built with optimisation: in a debug build the intrinsics below would
// otherwise cost more than SDL's own loop.
#pragma GCC optimize("O3")
#include "engine/render/SoftBlit.h"

#include <SDL.h>
#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace nf::SoftBlit {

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
  const __m128i alphaLane = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
  const __m128i ff = _mm_set1_epi16(0xFF);
  __m128i a32 = _mm_srli_epi32(s, 24);
  __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
  __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
  // Broadcast each pixel's alpha (lane 3 of its four) over its lanes.
  __m128i aLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF);
  __m128i aHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF);
  __m128i mulLo = _mm_or_si128(aLo, alphaLane), mulHi = _mm_or_si128(aHi, alphaLane);
  __m128i invLo = _mm_xor_si128(aLo, ff), invHi = _mm_xor_si128(aHi, ff);
  __m128i rLo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sLo, mulLo), 8), _mm_srli_epi16(_mm_mullo_epi16(dLo, invLo), 8));
  __m128i rHi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sHi, mulHi), 8), _mm_srli_epi16(_mm_mullo_epi16(dHi, invHi), 8));
  __m128i mixed = _mm_packus_epi16(rLo, rHi);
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

void BlendRowSse2(const std::uint32_t* src, std::uint32_t* dst, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // Runs of clear pixels (glyph gaps, sprite borders) skip the work.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_setzero_si128())) == 0xFFFF) continue;
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Blend4(s, d));
  }
  for (; i < n; ++i) dst[i] = BlendPixel(src[i], dst[i]);
}

__attribute__((target("avx2"))) void BlendRowAvx2(const std::uint32_t* src, std::uint32_t* dst, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    if (_mm256_testz_si256(s, _mm256_set1_epi32(static_cast<int>(0xFF000000u)))) continue;
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), Blend8(s, d));
  }
  BlendRowSse2(src + i, dst + i, n - i);
}

using RowFn = void (*)(const std::uint32_t*, std::uint32_t*, int);

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

const RowFn gBlendRow = HasAvx2() ? BlendRowAvx2 : BlendRowSse2;

}  // namespace

bool BlendCopy(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y, const SDL_Rect& clip) {
  if (!src || !dst || src->format->format != SDL_PIXELFORMAT_ARGB8888 || dst->format->format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  // The source rect within its surface, moving the destination with it.
  int sx = from.x, sy = from.y, w = from.w, h = from.h;
  if (sx < 0) { w += sx; x -= sx; sx = 0; }
  if (sy < 0) { h += sy; y -= sy; sy = 0; }
  w = std::min(w, src->w - sx);
  h = std::min(h, src->h - sy);
  // Then the destination within the clip and the surface.
  int cx0 = std::max(clip.x, 0), cy0 = std::max(clip.y, 0);
  int cx1 = std::min(clip.x + clip.w, dst->w), cy1 = std::min(clip.y + clip.h, dst->h);
  if (x < cx0) { sx += cx0 - x; w -= cx0 - x; x = cx0; }
  if (y < cy0) { sy += cy0 - y; h -= cy0 - y; y = cy0; }
  w = std::min(w, cx1 - x);
  h = std::min(h, cy1 - y);
  if (w <= 0 || h <= 0) return true;
  const auto* srcBase = static_cast<const std::uint8_t*>(src->pixels);
  auto* dstBase = static_cast<std::uint8_t*>(dst->pixels);
  for (int row = 0; row < h; ++row) {
    const auto* s = reinterpret_cast<const std::uint32_t*>(srcBase + static_cast<size_t>(sy + row) * src->pitch) + sx;
    auto* d = reinterpret_cast<std::uint32_t*>(dstBase + static_cast<size_t>(y + row) * dst->pitch) + x;
    gBlendRow(s, d, w);
  }
  return true;
}

bool WideRowsAvailable() { return HasAvx2(); }

void BlendRow(const std::uint32_t* src, std::uint32_t* dst, int n, bool wide) {
  (wide && HasAvx2() ? BlendRowAvx2 : BlendRowSse2)(src, dst, n);
}

}  // namespace nf::SoftBlit
