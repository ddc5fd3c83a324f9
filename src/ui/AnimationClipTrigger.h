// A trigger that restarts all of its animations, or a random few of them.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "ui/DoTrigger.h"

namespace nf {

class Animator;

/// All animations when `numAnimationRandom` is 0 or less; else that many of
/// them drawn afresh each time (the count is clamped to the list and kept clamped).
class AnimationClipTrigger : public DoTrigger {
 public:
  std::vector<Handle<Animator>> animations;
  int numAnimationRandom = 0;
  void Trigger() override;
};

}  // namespace nf
