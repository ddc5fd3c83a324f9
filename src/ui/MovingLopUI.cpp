/*
 * Applies MovingLoop's drift to the anchored x instead of the world x, keeping y; without a
 * rectangle nothing moves.
 */
#include "ui/MovingLopUI.h"

#include "engine/core/Time.h"
#include "ui/MovingLoop.h"

namespace nf {

void MovingLopUI::OnEnable() {
  // Draws the phase and direction that Update uses.
  MovingLoop::OnEnable();
  rectTransform = GetComponent<RectTransform>();
}

void MovingLopUI::Update() {
  if (!rectTransform) return;
  offset = OffsetAt(Time::time(), range, speed, phase);
  rectTransform->anchoredPosition = {offset, rectTransform->anchoredPosition.y};
  position = {offset, rectTransform->anchoredPosition.y, 0};
}

}  // namespace nf
