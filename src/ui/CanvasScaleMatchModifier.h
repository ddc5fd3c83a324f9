// Decides from the screen's shape whether a canvas scales to fit the
// reference width (match 0) or height (match 1): screens relatively wider
// than 9:16 fit the height. The reference is 640 by 1137.7778 (640 x 16/9).
//
// Desktop windows are resized, so the decision is taken again whenever the
// screen's size changes (phones keep theirs); a 0-size (minimised) window
// changes nothing.
#pragma once
#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace nf {

class CanvasScaleMatchModifier : public Component {
 public:
  Vec2 referenceSize{640, 1137.7778f};
  float lastScreenWidth = 0;
  float lastScreenHeight = 0;
  Handle<CanvasScaler> canvasScaler;

  /// The screen's size in pixels.
  static Vec2 GetScreenSize();
  /// Where GetScreenSize reads from; tests put a fake screen here.
  static inline std::function<Vec2()> screenSize;
  void UpdateMatch();

 protected:
  void Awake() override;
  void Update() override { UpdateMatch(); }
};

}  // namespace nf
