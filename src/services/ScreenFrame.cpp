/*
 * Builds the frame under a root canvas: a stretched panel, an optional centred column inside it,
 * and a bottom strip whose BannerArea is given the panel to reposition.
 */
#include "services/ScreenFrame.h"

#include "engine/ui/RectTransform.h"
#include "services/BannerArea.h"
#include "ui/CanvasHelper.h"
#include "ui/CanvasScaleMatchModifier.h"

namespace nf {

ScreenFrame ScreenFrame::Make(SceneObject& canvas, float columnWidth) {
  ScreenFrame frame;
  canvas.AddComponent<CanvasScaleMatchModifier>();
  frame.safeArea = CreateUiObject("SafeArea", &canvas);
  RectOf(*frame.safeArea).Stretch();
  frame.content = frame.safeArea;
  if (columnWidth > 0) {
    frame.content = CreateUiObject("column", frame.safeArea);
    RectTransform& c = RectOf(*frame.content);
    // Both x anchors at 0.5 make the width exactly columnWidth, while y anchors 0 and 1 with a
    // zero size keep the panel's full height.
    c.anchorMin = {0.5f, 0};
    c.anchorMax = {0.5f, 1};
    c.sizeDelta = {columnWidth, 0};
  }
  SceneObject* strip = CreateUiObject("BannerArea", &canvas);
  RectTransform& r = RectOf(*strip);
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 0};
  r.pivot = {0.5f, 0};
  r.anchoredPosition = {0, 0};
  r.sizeDelta = {0, BannerArea::StripHeight(0, 0)};
  frame.banner = strip->AddComponent<BannerArea>();
  frame.banner->listReposition.emplace_back(&RectOf(*frame.safeArea));
  // Added last: it finds the panel as it wakes.
  canvas.AddComponent<CanvasHelper>();
  return frame;
}

}  // namespace nf
