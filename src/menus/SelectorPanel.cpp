/*
 * Closes a selector by hiding its panel before asking for the advert, and scrolls a row home
 * through a tween.
 */
#include "menus/SelectorPanel.h"

#include "engine/tween/Tween.h"
#include "engine/ui/ScrollRect.h"
#include "services/AdsManager.h"

namespace nf {

void LeaveSelector(SceneObject& panel) {
  panel.SetActive(false);
  if (AdsManager* ads = AdsManager::ins) ads->ShowAdsAndLoading(false, nullptr, nullptr);
}

void ScrollSelectorToStart(const Handle<ScrollRect>& scroll) {
  if (!scroll) return;
  // Both callbacks keep this copy and test it on each call, so a row destroyed mid-tween is
  // skipped.
  Handle<ScrollRect> s = scroll;
  Tweens::To([s] { return s ? s->horizontalNormalizedPosition() : 0.f; },
             [s](float v) {
               if (s) s->SetHorizontalNormalizedPosition(v);
             },
             0.f, 1.f)
      ->SetTarget(scroll.get());
}

}  // namespace nf
