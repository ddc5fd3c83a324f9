// A trigger that sets an animator trigger parameter on a set of animators.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "ui/DoTrigger.h"

namespace nf {

class Animator;

/// Sets the trigger `triggerName` on every animator that has it; the others
/// (and empty entries) are skipped.
class AnimationTrigger : public DoTrigger {
 public:
  std::vector<Handle<Animator>> animators;
  std::string triggerName;
  void Trigger() override;
};

}  // namespace nf
