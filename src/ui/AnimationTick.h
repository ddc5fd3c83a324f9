// An animation trigger that also fires on every beat of the match's clock.
#pragma once
#include "foundation/IBeatListener.h"
#include "ui/AnimationTrigger.h"

namespace nf {

class AnimationTick : public AnimationTrigger, public IBeatListener {
 public:
  void Tick(int /*bpm*/) override { Trigger(); }
};

}  // namespace nf
