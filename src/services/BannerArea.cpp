/*
 * Resizes the strip and moves the listed rectangles when the shared ratio differs from the last
 * one applied; lastRatio starts at -1, so even a hidden banner's 0 is applied once.
 */
#include "services/BannerArea.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace nf {

BannerArea* BannerArea::ins = nullptr;

void BannerArea::Awake() {
  ins = this;
  transform().SetAsLastSibling();  // drawn above its siblings
}

void BannerArea::OnDestroy() {
  if (ins == this) ins = nullptr;
}

void BannerArea::Update() {
  if (lastRatio == heightDevideWidth) return;
  RectTransform& rt = RectOf(gameObject());
  Canvas* canvas = rt.rootCanvas();
  if (!canvas) return;  // not on screen yet: resize once it is
  lastRatio = heightDevideWidth;
  float h = StripHeight(canvas->size().x, lastRatio);
  // Width 1080 and ratio 0.15 make h 172; a strip placed 20 units up is then 152 tall.
  rt.sizeDelta = {rt.sizeDelta.x, h - rt.anchoredPosition.y};
  for (auto& r : listReposition)
    if (r) r->SetOffsetMin({r->offsetMin().x, h});
}

}  // namespace nf
