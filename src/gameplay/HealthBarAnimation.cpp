/*
 * Holds the animator on the frame matching the health slider while a match is playing.
 */
#include "gameplay/HealthBarAnimation.h"

#include "engine/anim/Animator.h"
#include "gameplay/GameController.h"
#include "gameplay/HealthBar.h"

namespace nf {

void HealthBarAnimation::Update() {
  GameController* gc = GameController::THIS;
  if (!animator || !gc || !gc->isPlaying() || !gc->healthBar) return;
  float v = gc->healthBar->iconSlider.value;
  // The first value is taken whatever the direction; falls smaller than 0.0001 are ignored.
  if (lastValue < 0 || (v > lastValue && runWhenIncrease) || (v - lastValue < -0.0001f && runWhenDescrease))
    lastValue = v;
  animator->Play(animationName, isReverse ? 1 - lastValue : lastValue);
  animator->speed = 0;  // shows that frame and does not run on
}

}  // namespace nf
