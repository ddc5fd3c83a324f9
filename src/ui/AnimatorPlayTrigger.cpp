/*
 * Replays the named state, or the animator's current state when no name is given.
 */
#include "ui/AnimatorPlayTrigger.h"

#include "engine/anim/Animator.h"

namespace nf {

void AnimatorPlayTrigger::Trigger() {
  Animator* a = animator.get();
  if (!a) return;
  if (!stateName.empty())
    a->Play(stateName, 0);
  else
    a->Play(a->currentState(), 0);
}

}  // namespace nf
