#include "gameplay/FieldAboveBanner.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "services/BannerArea.h"

namespace nf {

namespace {
FieldAboveBanner* gLive = nullptr;
float gInset = 0;
}  // namespace

float FieldAboveBanner::bottomInset() { return gLive ? gInset : 0; }

void FieldAboveBanner::Fitted(Camera& camera) {
  camera_ = &camera;
  y_ = camera.transform().localPosition.y;
  fitted_ = true;
  gLive = this;
  // The first view already keeps clear of a banner that shows.
  inset_ = BannerArea::heightDevideWidth * static_cast<float>(Screen::width());
  Apply();
}

void FieldAboveBanner::LateUpdate() {
  if (!fitted_ || !camera_) return;
  float target = BannerArea::heightDevideWidth * static_cast<float>(Screen::width());
  if (inset_ == target) return;
  float step = static_cast<float>(Screen::height()) * Time::unscaledDeltaTime() / kFollowSeconds;
  inset_ = inset_ < target ? std::min(target, inset_ + step) : std::max(target, inset_ - step);
  Apply();
}

void FieldAboveBanner::Apply() {
  gInset = inset_;
  Camera* cam = camera_.get();
  if (!cam) return;
  // Exactly the fitted view without the banner: a match then draws as it always did.
  cam->transform().localPosition.y = inset_ > 0 ? y_ - inset_ / cam->pixelsPerUnit() : y_;
}

void FieldAboveBanner::OnDestroy() {
  if (gLive == this) {
    gLive = nullptr;
    gInset = 0;
  }
}

}  // namespace nf
