/*
 * Moves a selector row's scroll position from its present value to 0 with a tween.
 */
#include "menus/SelectorRow.h"

#include "engine/tween/Tween.h"
#include "engine/ui/ScrollRect.h"

namespace nf {

void SelectorRow::ScrollToStart(const Handle<ScrollRect>& scroll) {
  if (!scroll) return;
  // Captured by value, since the tween runs on after the reference `scroll` has gone.
  Handle<ScrollRect> s = scroll;
  Tweens::To([s] { return s ? s->horizontalNormalizedPosition() : 0.f; },
             [s](float v) {
               if (s) s->SetHorizontalNormalizedPosition(v);
             },
             0.f, 1.f)
      ->SetTarget(scroll.get());
}

}  // namespace nf
