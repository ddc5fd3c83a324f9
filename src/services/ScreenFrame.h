// The frame every full screen is built in, so that it fits any phone and
// keeps clear of the advert banner: its root canvas chooses to fit the
// reference width or height from the screen's shape (CanvasScaleMatchModifier),
// a "SafeArea" panel covers what notches leave free (CanvasHelper), and a
// BannerArea strip at the bottom, as tall as the banner while it shows, keeps
// the panel's lower edge above the banner. A screen puts its controls under
// the content panel (the safe area, or a centred column of it at the
// portrait width, so a wide screen shows the portrait layout in its middle);
// backdrops that should reach every edge go on the canvas itself.
#pragma once
#include "engine/core/Object.h"

namespace nf {

class BannerArea;

struct ScreenFrame {
  SceneObject* safeArea = nullptr;  // the "SafeArea" panel
  SceneObject* content = nullptr;   // where the screen's controls go
  BannerArea* banner = nullptr;

  /// Frames `canvas`, a root canvas with its CanvasScaler already on it;
  /// with `columnWidth` (canvas units) the content is a centred column.
  static ScreenFrame Make(SceneObject& canvas, float columnWidth = 0);
};

}  // namespace nf
