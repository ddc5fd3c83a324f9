// The entrance and start state of ShowAnimation for ordinary scene objects:
// positions are local positions, with no fade, delay or exit.
#pragma once
#include "ui/ShowAnimation.h"

namespace nf {

class ShowAnimationTranform : public ShowAnimationSettings {
 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Animate(float duration, bool entrance);
};

}  // namespace nf
