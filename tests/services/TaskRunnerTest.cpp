/*
 * Runs coroutines through TaskRunner and checks that their "Coroutiner" object survives a scene
 * change and is removed when the task ends, by finishing or by throwing.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "services/TaskRunner.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using TaskRunnerTest = test::EngineTest;

// The counter is shared by value, so the coroutine keeps it alive across its suspensions.
Task CountFrames(std::shared_ptr<int> n, int frames) {
  for (int i = 0; i < frames; ++i) {
    ++*n;
    co_await NextFrame();
  }
}

TEST_F(TaskRunnerTest, TaskOutlivesSceneChangeThenRemovesItsObject) {
  SceneManager::Register("A", [] {});
  SceneManager::Register("B", [] {});
  SceneManager::LoadScene("A");
  auto n = std::make_shared<int>(0);
  TaskHandle h = TaskRunner::Run(CountFrames(n, 5));
  EXPECT_EQ(*n, 1);  // starts at once
  ASSERT_NE(SceneObject::Find("Coroutiner"), nullptr);
  SceneManager::LoadScene("B");
  Step(10);
  EXPECT_EQ(*n, 5);
  EXPECT_TRUE(h->IsDone());
  EXPECT_EQ(SceneObject::Find("Coroutiner"), nullptr);
}

Task Throws() {
  // Suspends first, so the exception is thrown in a later frame and not inside Run().
  co_await NextFrame();
  throw std::runtime_error("boom");
}

TEST_F(TaskRunnerTest, ObjectIsRemovedEvenWhenTheTaskFails) {
  TaskRunner::Run(Throws());
  Step(4);
  EXPECT_EQ(SceneObject::Find("Coroutiner"), nullptr);
}

}  // namespace
}  // namespace nf
