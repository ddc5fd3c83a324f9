// An entrance animation that plays each time an interface element is shown
// (enabled) and a start state it is put back into each time it is hidden
// (disabled), so the next showing animates again. Positions are anchored
// positions on the canvas; FADE fades the element's image.
//
// Unlike a plain port, an entrance still running when the element is hidden
// is stopped, so a fast hide and show always ends in the element's own place.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace nf {

/// The values stored in the scenes.
enum class ShowAnimKind {
  ZOOM_IN = 0,
  ZOOM_OUT = 1,
  SHAKE = 2,
  MOVE_FROM_BOTTOM = 3,
  MOVE_FROM_TOP = 4,
  MOVE_FROM_LEFT = 5,
  MOVE_FROM_RIGHT = 6,
  FADE = 7,
};

/// The settings both show animations share, with the defaults of the scenes.
class ShowAnimationSettings : public Component {
 public:
  using ShowAnimType = ShowAnimKind;

  ShowAnimType showAnimType = ShowAnimType::ZOOM_OUT;
  float timeAnim = 0.5f;
  float maxZoom = 5;
  float minZoom = 0;
  float maxWidth = 3000;
  float maxHeight = 3000;
  /// Taken when the component wakes: what entrances return to.
  Vec3 initialScale{1, 1, 1};
  Vec2 initialPosition{};

 protected:
  float initialRotation_ = 0;  // a stopped shake goes back to it
};

class ShowAnimation : public ShowAnimationSettings {
 public:
  /// Wait before the entrance (not the exit).
  float delayTime = 0;
  Handle<RectTransform> target;

  /// The exit: animates to the start state over timeAnim, at once; leaves the object enabled.
  void HideAnimation();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Animate(float duration, float delay, bool entrance);
};

}  // namespace nf
