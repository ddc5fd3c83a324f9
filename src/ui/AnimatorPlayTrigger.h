// A trigger that replays an animator state from its first frame.
#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "ui/DoTrigger.h"

namespace nf {

class Animator;

/// Restarts a state of an animator from its first frame.
class AnimatorPlayTrigger : public DoTrigger {
 public:
  Handle<Animator> animator;
  std::string stateName;
  void Trigger() override;
};

}  // namespace nf
