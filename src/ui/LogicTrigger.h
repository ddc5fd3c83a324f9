// A trigger that raises scene events; whoever builds the stage or screen sets
// the handlers.
#pragma once
#include "engine/core/Event.h"
#include "ui/DoTrigger.h"

namespace nf {

/// Raises scene events: on Trigger, when it starts, each time it is disabled
/// and when it is destroyed.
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
