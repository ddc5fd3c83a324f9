// Runs one task on a throw-away object that survives scene changes and goes
// away when the task has finished (also when it ended with an error, so a
// failed download leaves nothing behind).
#pragma once
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace nf {

class CoroutinerInstance : public Component {
 public:
  /// Starts the task wrapped in DestroyWhenComplete on this component.
  TaskHandle ProcessWork(Task task);

 protected:
  void Awake() override;

 private:
  Task DestroyWhenComplete(Task iterationResult);
};

}  // namespace nf
