#include "services/BannerArea.h"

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
  lastRatio = heightDevideWidth;
  float h = StripHeight(canvasWidth, lastRatio);
  sizeDelta = {sizeDelta.x, h - anchoredPosition.y};
  for (auto& follower : listReposition)
    if (follower) follower->offsetMin = {follower->offsetMin.x, h};
}

}  // namespace nf
