// Keeps a strip at the bottom of a screen as tall as the advert banner, so
// that menus are not covered by it. The advert manager writes the banner's
// height-to-width ratio; every area resizes itself when it changes. The area
// is an interface element under a canvas; its own rectangle is the strip.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class RectTransform;

class BannerArea : public Component {
 public:
  /// Banner height divided by banner width in pixels; 0 while it is hidden.
  static inline float heightDevideWidth = 0;
  /// The last area made, or null.
  static BannerArea* ins;

  float lastRatio = -1;
  /// Interface rectangles whose lower edge follows the strip.
  std::vector<Handle<RectTransform>> listReposition;

  /// Canvas units the strip is tall for a canvas width and a banner ratio.
  static float StripHeight(float canvasWidth, float ratio) { return canvasWidth * ratio + 10; }

  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace nf
