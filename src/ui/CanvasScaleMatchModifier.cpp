/*
 * Reads the screen size each frame and, when it has changed, writes the scaler's match value and
 * has the canvases updated.
 */
#include "ui/CanvasScaleMatchModifier.h"

#include "engine/render/Screen.h"

namespace nf {

Vec2 CanvasScaleMatchModifier::GetScreenSize() {
  if (screenSize) return screenSize();
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void CanvasScaleMatchModifier::Awake() {
  canvasScaler = GetComponent<CanvasScaler>();
  UpdateMatch();
}

void CanvasScaleMatchModifier::UpdateMatch() {
  Vec2 s = GetScreenSize();
  if (s.x <= 0 || s.y <= 0) return;
  if (s.x == lastScreenWidth && s.y == lastScreenHeight) return;
  lastScreenWidth = s.x;
  lastScreenHeight = s.y;
  // At 1920 by 1080 the left side is 360, below 1137.8, so match is 1; at 1080 by 2400 it is
  // 1422.2, so match is 0.
  float match = s.y * referenceSize.x / s.x < referenceSize.y ? 1.0f : 0.0f;
  if (canvasScaler) canvasScaler->matchWidthOrHeight = match;
  Canvas::ForceUpdateCanvases();
}

}  // namespace nf
