/*
 * Turns its object evenly; each restart drops back 360 degrees, which looks unbroken.
 */
#include "ui/RotationLoop.h"

#include "engine/tween/Tween.h"

namespace nf {

void RotationLoop::Start() {
  float from = transform().localRotation;
  Tweens::LocalRotate(transform(), from + 360, timePerLoop)->SetEase(Ease::Linear)->SetLoops(kTurns, LoopType::Restart);
}

}  // namespace nf
