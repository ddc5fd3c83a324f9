// The base of the trigger components: something a stage fires to play an
// effect. The base does nothing; each kind plays its own thing.
#pragma once
#include "engine/core/Object.h"

namespace nf {

class DoTrigger : public Component {
 public:
  virtual void Trigger() {}
};

}  // namespace nf
