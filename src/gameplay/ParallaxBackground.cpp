#include "gameplay/ParallaxBackground.h"

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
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
  if (d.x != 0 || d.y != 0 || d.z != 0)
    Tweens::Move(transform(), transform().position() + d * parallaxEffectMultiplier, Time::deltaTime());
  lastTargetPosition = now;
}

}  // namespace nf
