// The entrance and start state of ShowAnimation for ordinary scene objects:
// positions are local positions, with no fade, delay or exit.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "ui/ShowAnimation.h"

namespace nf {

class ShowAnimationTranform : public Component {
 public:
  using ShowAnimType = ShowAnimKind;

  ShowAnimType showAnimType = ShowAnimType::ZOOM_OUT;
  float timeAnim = 0.5f;
  float maxZoom = 5;
  float minZoom = 0;
  float maxWidth = 3000;
  float maxHeight = 3000;
  Vec3 initialScale{1, 1, 1};
  Vec2 initialPosition{};
  bool hasTarget = false;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float initialRotation_ = 0;  // a stopped shake goes back to it
  void Animate(float duration, bool entrance);
};

}  // namespace nf
