// A trigger that raises an event; whoever builds the stage sets the handlers.
#pragma once
#include "engine/core/Event.h"
#include "ui/DoTrigger.h"

namespace nf {

/// Raises its event; handlers are set by whoever builds the stage. It also
/// raises events when it starts, each time it is disabled and when it is destroyed.
class LogicTrigger : public DoTrigger {
 public:
  Event<> onTrigger;
  Event<> OnStart;
  Event<> OnDisableEvent;
  Event<> OnDestroyEvent;
  void Trigger() override { onTrigger.Invoke(); }

 protected:
  void Start() override { OnStart.Invoke(); }
  void OnDisable() override { OnDisableEvent.Invoke(); }
  void OnDestroy() override { OnDestroyEvent.Invoke(); }
};

}  // namespace nf
