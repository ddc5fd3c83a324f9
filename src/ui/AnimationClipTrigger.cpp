/*
 * Restarts the current state of the listed animators, or of a random few picked by shuffling a
 * copy of the list and taking its front.
 */
#include "ui/AnimationClipTrigger.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "ui/RandomUtils.h"

namespace nf {

namespace {
void Restart(Animator* a) {
  if (a) a->Play(a->currentState(), 0);
}
}  // namespace

void AnimationClipTrigger::Trigger() {
  if (numAnimationRandom <= 0) {
    for (const Handle<Animator>& h : animations) Restart(h.get());
    return;
  }
  // Shuffling a copy keeps the authored order and prevents one animator from being drawn twice,
  // unless it is listed twice.
  std::vector<Handle<Animator>> picked = animations;
  RandomUtils::Shuffle(picked);
  numAnimationRandom = std::min(numAnimationRandom, static_cast<int>(picked.size()));
  for (int i = 0; i < numAnimationRandom; ++i) Restart(picked[static_cast<size_t>(i)].get());
}

}  // namespace nf
