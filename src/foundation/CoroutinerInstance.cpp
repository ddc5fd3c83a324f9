#include "foundation/CoroutinerInstance.h"

namespace nf {

void CoroutinerInstance::Awake() { Object::DontDestroyOnLoad(&gameObject()); }

TaskHandle CoroutinerInstance::ProcessWork(Task task) { return StartCoroutine(DestroyWhenComplete(std::move(task))); }

Task CoroutinerInstance::DestroyWhenComplete(Task iterationResult) {
  // Run as a task of its own and wait for its end: a nested task that throws
  // would end this wrapper too and leave the object behind.
  TaskHandle work = Tasks::Start(std::move(iterationResult), this);
  co_await WaitForTask(work);
  Object::Destroy(&gameObject());
}

}  // namespace nf
