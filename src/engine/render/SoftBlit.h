// Our own copy loop for the headless software target. SDL's software
// renderer blends one pixel at a time; this blends four at once and gives the
// same bytes as SDL for the copies it takes (1:1, untinted, ARGB8888).
#pragma once
#include <cstdint>

struct SDL_Surface;
struct SDL_Rect;

namespace nf::SoftBlit {

/// Blends `src` (rect `from`, top-down pixels) onto `dst` at (x, y), clipped
/// to `clip` and to both surfaces, as SDL's alpha blend would: alpha 0 leaves
/// the pixel, alpha 255 copies it, anything else mixes. Both surfaces must be
/// ARGB8888; false (nothing drawn) otherwise.
bool BlendCopy(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y, const SDL_Rect& clip);
/// The same with the picture mirrored left-right and/or top-bottom (as SDL
/// mirrors a copy before blending it). `from` must lie inside `src`.
bool BlendCopyMirrored(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y,
                       const SDL_Rect& clip, bool flipX, bool flipY);

/// Blends one colour over `rect` of `dst` (clipped to `clip` and the
/// surface) as SDL's blended fill does: the colour premultiplied by its
/// alpha, the target scaled by the rest. ARGB8888 only; false otherwise.
bool BlendFill(SDL_Surface* dst, const SDL_Rect& rect, const SDL_Rect& clip, std::uint8_t r, std::uint8_t g,
               std::uint8_t b, std::uint8_t a);

/// The reference of the same rule, one pixel at a time (tests compare both).
unsigned BlendPixel(unsigned src, unsigned dst);
/// One row with the four-wide loop, or the eight-wide one when `wide` and
/// the processor has AVX2 (tests hold both to BlendPixel).
void BlendRow(const std::uint32_t* src, std::uint32_t* dst, int n, bool wide);
bool WideRowsAvailable();

}  // namespace nf::SoftBlit
