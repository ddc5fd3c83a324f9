// What the character and weapon selectors share: their row's active cells in
// order, and easing the row back to its start.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class ScrollRect;

struct SelectorRow {
  /// The active children of `row` that carry a T, in display order.
  template <class T>
  static std::vector<T*> Cells(const Handle<SceneObject>& row) {
    std::vector<T*> cells;
    if (!row) return cells;
    Transform& parent = row->transform();
    for (int i = 0; i < parent.childCount(); ++i) {
      SceneObject& child = parent.GetChild(i)->gameObject();
      if (!child.activeSelf()) continue;
      if (auto* cell = child.GetComponent<T>()) cells.push_back(cell);
    }
    return cells;
  }
  /// Tweens the horizontal position to the start over a second.
  static void ScrollToStart(const Handle<ScrollRect>& scroll);
};

}  // namespace nf
