// A trigger that restarts animations, all of them or a random few.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "ui/DoTrigger.h"

namespace nf {

class Animator;

/// Restarts all of its animations, or a random few of them when
/// `numAnimationRandom` is above 0 (clamped to the list and kept clamped).
class AnimationClipTrigger : public DoTrigger {
 public:
  std::vector<Handle<Animator>> animations;
  int numAnimationRandom = 0;
  void Trigger() override;
};

}  // namespace nf
