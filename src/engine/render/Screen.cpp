/*
 * Answers size queries by asking the current renderer afresh on each call, with a stored fallback
 * size for when there is no renderer, the query fails or a side is not positive. The simulated
 * insets are shared state that affects the safe area but not the reported size.
 */
#include "engine/render/Screen.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/Renderer.h"

namespace nf {
namespace {
int gFallbackW = 450, gFallbackH = 800;
float gTop = 0, gBottom = 0, gLeft = 0, gRight = 0;

void Size(int& w, int& h) {
  if (SDL_Renderer* r = Renderer::Internal::renderer();
      r && SDL_GetRendererOutputSize(r, &w, &h) == 0 && w > 0 && h > 0)
    return;
  w = gFallbackW;
  h = gFallbackH;
}
}  // namespace

int Screen::width() {
  int w, h;
  Size(w, h);
  return w;
}

int Screen::height() {
  int w, h;
  Size(w, h);
  return h;
}

Rect Screen::safeArea() {
  int w, h;
  Size(w, h);
  float x0 = std::clamp(gLeft, 0.0f, static_cast<float>(w)), y0 = std::clamp(gBottom, 0.0f, static_cast<float>(h));
  // Insets that overlap give an empty area, not a negative one. At 450 by 800 with top 40, the
  // result is {0, 0, 450, 760}.
  float x1 = std::max(x0, w - std::max(0.0f, gRight)), y1 = std::max(y0, h - std::max(0.0f, gTop));
  return {x0, y0, x1 - x0, y1 - y0};
}

void Screen::SimulateNotch(float top, float bottom, float left, float right) {
  gTop = top;
  gBottom = bottom;
  gLeft = left;
  gRight = right;
}

void Screen::SetFallbackSize(int width, int height) {
  if (width > 0 && height > 0) {
    gFallbackW = width;
    gFallbackH = height;
  }
}

}  // namespace nf
