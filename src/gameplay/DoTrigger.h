// Trigger components: something a stage fires to play an effect. The base
// does nothing; each kind plays its own thing.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class Animator;

class DoTrigger : public Component {
 public:
  virtual void Trigger() {}
};

/// Raises its event; handlers are set by whoever builds the stage.
class LogicTrigger : public DoTrigger {
 public:
  Event<> onTrigger;
  void Trigger() override { onTrigger.Invoke(); }
};

/// Restarts a state of an animator from its first frame.
class AnimatorPlayTrigger : public DoTrigger {
 public:
  Handle<Animator> animator;
  std::string stateName;
  void Trigger() override;
};

}  // namespace nf
