// The drawable's size in pixels and the part of it free of notches.
#pragma once
#include "engine/core/Math.h"

namespace nf {

class Screen {
 public:
  /// Pixels of the drawable (the window's, or the headless target's).
  static int width();
  static int height();
  /// The area free of notches and rounded corners, in pixels from the
  /// bottom-left. The whole screen on desktop unless a notch is simulated.
  static Rect safeArea();
  /// Simulates a phone's cut-outs: pixels lost at each edge (all 0 = none).
  static void SimulateNotch(float top, float bottom = 0, float left = 0, float right = 0);

  // Engine-only: the size used while no renderer exists.
  static void SetFallbackSize(int width, int height);
};

}  // namespace nf
