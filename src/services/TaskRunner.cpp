/*
 * Gives each task a new scene object and returns the handle from its CoroutinerInstance.
 */
#include "services/TaskRunner.h"

#include "engine/core/Object.h"
#include "foundation/CoroutinerInstance.h"

namespace nf {

TaskHandle TaskRunner::Run(Task task) {
  SceneObject* holder = SceneObject::Create("Coroutiner");
  return holder->AddComponent<CoroutinerInstance>()->ProcessWork(std::move(task));
}

}  // namespace nf
