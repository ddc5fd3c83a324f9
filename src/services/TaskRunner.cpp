#include "services/TaskRunner.h"

#include "engine/core/Object.h"

namespace nf {
namespace {

// Holds one detached task and removes its object once the task is over,
// however it ended (finished, threw, or was stopped).
class DetachedTaskHost final : public Component {
 public:
  TaskHandle running;

  void Update() override {
    if (!running || running->IsDone()) Object::Destroy(&gameObject());
  }
};

Task RunThenDestroy(Task work, SceneObject* holder) {
  Handle<SceneObject> self(holder);
  co_await std::move(work);
  if (self) Object::Destroy(self.get());
}

}  // namespace

TaskHandle TaskRunner::Run(Task task) {
  SceneObject* holder = SceneObject::Create("Coroutiner");
  Object::DontDestroyOnLoad(holder);
  auto* host = holder->AddComponent<DetachedTaskHost>();
  host->running = host->StartCoroutine(RunThenDestroy(std::move(task), holder));
  return host->running;
}

}  // namespace nf
