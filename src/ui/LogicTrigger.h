// A trigger that raises an event; whoever builds the stage sets the handlers.
#pragma once
#include "engine/core/Event.h"
#include "ui/DoTrigger.h"

namespace nf {

/// Raises its event; handlers are set by whoever builds the stage.
class LogicTrigger : public DoTrigger {
 public:
  Event<> onTrigger;
  void Trigger() override { onTrigger.Invoke(); }
};

}  // namespace nf
