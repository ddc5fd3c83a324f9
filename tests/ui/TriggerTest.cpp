/*
 * Covers seeded shuffles and the components that fire events, animator triggers and animation
 * clips. The shuffle tests need no engine and run as plain tests, while the component tests use
 * the engine fixture. Where a result could pass by luck, the tests compare against an untouched
 * twin or place a valid target after the ones to be skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "support/TestEngine.h"
#include "ui/AnimationClipTrigger.h"
#include "ui/AnimationTick.h"
#include "ui/LogicTrigger.h"
#include "ui/RandomUtils.h"

namespace nf {
namespace {

TEST(RandomUtilsTest, SeededShufflesArePermutationsAndRepeat) {
  std::vector<int> base(10);
  std::iota(base.begin(), base.end(), 0);
  RandomGenerator a(42), b(42);
  std::vector<int> x = base, y = base;
  RandomUtils::Shuffle(x, &a);
  RandomUtils::Shuffle(y, &b);
  EXPECT_EQ(x, y);
  // Leaving ten items in place is one chance in 10! (3,628,800), and the fixed seed makes the
  // outcome the same on each run.
  EXPECT_NE(x, base);
  std::vector<int> sorted = x;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, base);
  // The shared generator repeats after a seed too.
  Random::Seed(9);
  std::vector<int> s1 = base;
  RandomUtils::Shuffle(s1);
  Random::Seed(9);
  std::vector<int> s2 = base;
  RandomUtils::Shuffle(s2);
  EXPECT_EQ(s1, s2);
}

TEST(RandomUtilsTest, ShortListsDrawNothing) {
  for (std::vector<int> list : {std::vector<int>{}, std::vector<int>{7}}) {
    RandomGenerator g(1), untouched(1);
    std::vector<int> before = list;
    RandomUtils::Shuffle(list, &g);
    EXPECT_EQ(list, before);
    // Both generators began at the same seed, so equal next draws show that the shuffle took
    // nothing from g.
    EXPECT_EQ(g.Range(0, 1000), untouched.Range(0, 1000));
  }
}

class TriggerTest : public test::EngineTest {};

TEST_F(TriggerTest, LogicTriggerRaisesItsFourMoments) {
  SceneObject* o = SceneObject::Create("logic");
  // Inactive until the handlers are added, so the start cannot pass unheard. DestroyImmediate
  // later makes the last event arrive before the check.
  o->SetActive(false);
  auto* t = o->AddComponent<LogicTrigger>();
  std::vector<std::string> seen;
  t->onTrigger.Add([&] { seen.push_back("trigger"); });
  t->OnStart.Add([&] { seen.push_back("start"); });
  t->OnDisableEvent.Add([&] { seen.push_back("disable"); });
  t->OnDestroyEvent.Add([&] { seen.push_back("destroy"); });
  o->SetActive(true);
  Step();
  t->Trigger();
  o->SetActive(false);
  Object::DestroyImmediate(o);
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "trigger", "disable", "destroy"}));
  // Unset events do nothing at any moment.
  SceneObject* bare = SceneObject::Create("bare");
  bare->AddComponent<LogicTrigger>()->Trigger();
  Step();
  Object::DestroyImmediate(bare);
}

TEST_F(TriggerTest, AnimationTriggerSkipsAnimatorsWithoutTheParameter) {
  auto withGo = std::make_shared<AnimatorController>();
  withGo->parameters.push_back({"go", AnimatorParameterType::Trigger});
  auto without = std::make_shared<AnimatorController>();
  without->parameters.push_back({"stop", AnimatorParameterType::Trigger});
  auto* a = SceneObject::Create("a")->AddComponent<Animator>();
  a->SetController(withGo);
  auto* b = SceneObject::Create("b")->AddComponent<Animator>();
  b->SetController(without);
  auto* c = SceneObject::Create("c")->AddComponent<Animator>();
  c->SetController(withGo);
  auto* t = SceneObject::Create("trigger")->AddComponent<AnimationTick>();
  // An empty handle and an animator without the parameter stand between the two valid ones, so c
  // is reached only if the loop skips them and goes on.
  t->animators = {Handle<Animator>(a), Handle<Animator>(), Handle<Animator>(b), Handle<Animator>(c)};
  t->triggerName = "go";
  Log::ClearCaptured();
  t->Tick(120);  // a beat fires it as Trigger does
  // No frame is stepped, so the triggers are still set and not yet consumed by a transition.
  EXPECT_TRUE(a->GetBool("go"));
  EXPECT_TRUE(c->GetBool("go"));
  EXPECT_FALSE(Log::Contains("go", LogLevel::Warning));  // b was skipped, not asked
}

TEST_F(TriggerTest, ClipTriggerClampsItsRandomCount) {
  auto* t = SceneObject::Create("clips")->AddComponent<AnimationClipTrigger>();
  t->animations.resize(5);  // empty entries play nothing
  t->numAnimationRandom = 9;
  t->Trigger();
  // The clamp is written back to the field: 9 with five entries becomes 5, and 0 stays 0.
  EXPECT_EQ(t->numAnimationRandom, 5);
  t->numAnimationRandom = 0;
  t->Trigger();
  EXPECT_EQ(t->numAnimationRandom, 0);
}

}  // namespace
}  // namespace nf
