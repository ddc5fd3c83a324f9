// Where the stage may pan to: the camera focus moves the stage sideways toward
// a singer, but what the player must read (the focused singer, the judgement
// text) has to stay inside the camera's view. A pan is clamped so each span
// of world x it must keep in view fits, the earlier spans first.
#pragma once
#include <span>

namespace nf {

/// A range of world x, left to right.
struct XSpan {
  float left = 0, right = 0;
};

/// The stage x nearest to `wanted` that keeps the spans (measured with the
/// stage at `current`) inside `view`. A span wider than the view is centred;
/// a span that cannot fit beside the earlier ones is given up.
float ClampPan(float wanted, float current, std::span<const XSpan> keep, XSpan view);

}  // namespace nf
