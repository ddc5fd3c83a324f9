#include "gameplay/match/FocusFrame.h"

#include <algorithm>
#include <cmath>

namespace nf {

float ClampPan(float wanted, float current, std::span<const XSpan> keep, XSpan view) {
  // Shifts of the stage from where it stands that keep everything so far in view.
  float low = -INFINITY, high = INFINITY;
  const float width = view.right - view.left;
  for (const XSpan& s : keep) {
    if (!(s.right >= s.left) || !std::isfinite(s.left) || !std::isfinite(s.right)) continue;
    float lo = view.left - s.left, hi = view.right - s.right;
    if (s.right - s.left > width) lo = hi = (view.left + view.right) / 2 - (s.left + s.right) / 2;
    float nlo = std::max(low, lo), nhi = std::min(high, hi);
    if (nlo > nhi) continue;
    low = nlo;
    high = nhi;
  }
  return current + std::clamp(wanted - current, low, high);
}

}  // namespace nf
