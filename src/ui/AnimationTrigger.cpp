/*
 * Fires one named trigger parameter on the animators of a list, asking first whether each has it.
 */
#include "ui/AnimationTrigger.h"

#include "engine/anim/Animator.h"
#include "ui/CommonUtils.h"

namespace nf {

void AnimationTrigger::Trigger() {
  for (const Handle<Animator>& h : animators) {
    Animator* a = h.get();
    if (CommonUtils::HasParameter(triggerName, a)) a->SetTrigger(triggerName);
  }
}

}  // namespace nf
