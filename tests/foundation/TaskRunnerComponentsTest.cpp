/*
 * Steps engine frames to check two ways of running coroutines. A CoroutinerInstance carries one
 * task on its own persistent object and removes that object when the task ends or throws, while
 * the shared CoroutineFunction runs callbacks after a delay in scaled game time.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "foundation/CoroutineFunction.h"
#include "foundation/CoroutinerInstance.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using TaskRunnerComponentsTest = test::EngineTest;

Task WaitFrames(int frames, bool* done) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  *done = true;
}

Task Throws() {
  // Waiting one frame first makes the throw happen on a later resume instead of at the task's
  // start.
  co_await NextFrame();
  throw std::runtime_error("download broke");
}

CoroutinerInstance* NewRunner() { return SceneObject::Create("Coroutiner")->AddComponent<CoroutinerInstance>(); }

TEST_F(TaskRunnerComponentsTest, EachTaskHasItsOwnObjectGoneWhenItEnds) {
  SceneManager::Register("other", [] {});
  bool shortDone = false, longDone = false;
  // Handles turn false once their object is destroyed, so they can be tested after the runner has
  // gone; a raw pointer would dangle.
  Handle<SceneObject> a(&NewRunner()->gameObject());
  Handle<SceneObject> b(&NewRunner()->gameObject());
  a->GetComponent<CoroutinerInstance>()->ProcessWork(WaitFrames(2, &shortDone));
  b->GetComponent<CoroutinerInstance>()->ProcessWork(WaitFrames(10, &longDone));
  EXPECT_TRUE(a->persistent());
  SceneManager::LoadScene("other");
  Step(5);
  EXPECT_TRUE(shortDone);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b) << "survives the scene change while its task runs";
  Step(10);
  EXPECT_TRUE(longDone);
  EXPECT_FALSE(b);
}

TEST_F(TaskRunnerComponentsTest, FailedTaskStillRemovesItsObject) {
  Handle<SceneObject> o(&NewRunner()->gameObject());
  o->GetComponent<CoroutinerInstance>()->ProcessWork(Throws());
  Step(4);
  EXPECT_TRUE(Log::Contains("download broke", LogLevel::Error));
  EXPECT_FALSE(o);
}

TEST_F(TaskRunnerComponentsTest, DelayedCallNeverRunsBeforeReturning) {
  int calls = 0;
  CoroutineFunction::Instance()->PlayAfterTime(0, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  Step(2);
  EXPECT_EQ(calls, 1);
  CoroutineFunction::Instance()->PlayAfterTime(0.5f, nullptr);  // only waits
  Step(40);
}

TEST_F(TaskRunnerComponentsTest, DelayedCallFollowsGameTime) {
  int calls = 0;
  // At scale 0 no game time passes, so 60 frames leave the 0.1 s delay untouched. At scale 1, ten
  // frames of 1/60 s give about 0.17 s, enough to fire.
  Time::SetTimeScale(0);
  CoroutineFunction::Instance()->PlayAfterTime(0.1f, [&] { ++calls; });
  Step(60);
  EXPECT_EQ(calls, 0);
  Time::SetTimeScale(1);
  Step(10);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace nf
