#include "gameplay/ParallaxBackground.h"

#include "gameplay/GameController.h"

namespace nf {

bool ParallaxBackground::FindTarget() {
  GameController* gc = GameController::THIS;
  if (!gc || !gc->background) return false;
  target = gc->background;
  lastTargetPosition = target->transform().position();
  return true;
}

void ParallaxBackground::Start() { FindTarget(); }

void ParallaxBackground::LateUpdate() {
  if (!GameController::THIS) return;
  if (!target && !FindTarget()) return;
  Vec3 now = target->transform().position();
  Vec3 d = now - lastTargetPosition;
  // Each step lands in the frame it was measured in. A one-frame move would
  // lose its end to the next frame's when frames shorten, and on a layer that
  // stands on the background it would undo the background's own move: the
  // layer would drift off its place.
  if (d.x != 0 || d.y != 0 || d.z != 0) transform().SetPosition(transform().position() + d * parallaxEffectMultiplier);
  lastTargetPosition = now;
}

}  // namespace nf
