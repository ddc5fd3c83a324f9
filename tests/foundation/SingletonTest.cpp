/*
 * Compares two kinds of single-instance component. With Singleton the latest to wake becomes the
 * instance and earlier ones stay alive; with SingletonComponent the first one stays and a later
 * one removes itself. Both create a persistent object when Instance finds none, and Singleton
 * refuses to do so during shutdown. Destroying takes effect in a step, so tests that need the
 * instance gone call Step before asking again.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "foundation/Singleton.h"
#include "foundation/SingletonComponent.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

struct Guarded : Singleton<Guarded> {
  // Static, so the count carries over from one test to the next and has to be set to zero before
  // it is read.
  static inline int created = 0;
  void OnCreated() override { ++created; }
};

// Reaches its own Instance while it wakes: must not deadlock.
struct ReEntrant : Singleton<ReEntrant> {
  ReEntrant* seen = nullptr;
  void Awake() override {
    Singleton<ReEntrant>::Awake();
    seen = Instance();
  }
};

struct Lean : SingletonComponent<Lean> {
  int setUps = 0;
  void Awake() override {
    SingletonComponent<Lean>::Awake();
    // The base Awake marks a duplicate for destruction but still returns here, so a derived class
    // must check before it sets anything up.
    if (IsDestroying()) return;
    ++setUps;
  }
};

// A bystander on the same object, used to show that removing a duplicate leaves its neighbours in
// place.
struct Other : Component {};

using SingletonTest = test::EngineTest;

TEST_F(SingletonTest, GuardedCreatesPersistentHolderOnce) {
  Guarded::created = 0;
  Guarded* a = Guarded::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject().name, "(singleton) Guarded");
  EXPECT_TRUE(a->gameObject().persistent());
  EXPECT_EQ(Guarded::created, 1);
  EXPECT_TRUE(Log::Contains("[Singleton] An instance of Guarded is needed in the scene"));

  // Emptied so that the second call can be shown to log nothing, as it only hands back the known
  // instance.
  Log::ClearCaptured();
  EXPECT_EQ(Guarded::Instance(), a);
  EXPECT_TRUE(Log::Captured().empty());
  EXPECT_EQ(Guarded::created, 1);
}

TEST_F(SingletonTest, GuardedUsesLoadedOneAndLaterWakeWins) {
  auto* first = SceneObject::Create("first")->AddComponent<Guarded>();
  EXPECT_EQ(Guarded::Instance(), first);
  auto* second = SceneObject::Create("second")->AddComponent<Guarded>();
  EXPECT_EQ(Guarded::Instance(), second);
  EXPECT_FALSE(first->IsDestroying());
}

TEST_F(SingletonTest, GuardedFindsExistingAndMarksItPersistent) {
  auto* placed = SceneObject::Create("placed")->AddComponent<Guarded>();
  // Forget the instance the way a destroyed one would, but keep the object.
  auto* stray = SceneObject::Create("stray")->AddComponent<Guarded>();
  // The stray woke last and so was the instance. Destroying it leaves none on record, and the next
  // call has to search the scene, where it finds the placed one.
  Object::Destroy(stray);
  Step();
  Log::ClearCaptured();
  EXPECT_EQ(Guarded::Instance(), placed);
  EXPECT_TRUE(Log::Contains("[Singleton] Using instance already created: placed"));
  EXPECT_TRUE(placed->gameObject().persistent());
}

TEST_F(SingletonTest, GuardedWithTwoLoadedLogsAndCreatesNothing) {
  auto* a = SceneObject::Create("a")->AddComponent<Guarded>();
  auto* b = SceneObject::Create("b")->AddComponent<Guarded>();
  Object::Destroy(SceneObject::Create("c")->AddComponent<Guarded>());  // clears the instance
  Step();
  Log::ClearCaptured();
  // With a and b both loaded and neither on record, the search logs an error and returns a. It
  // does not make a persistent, as it does when it finds a single one.
  EXPECT_EQ(Guarded::Instance(), a);
  EXPECT_TRUE(Log::Contains("there should never be more than 1 singleton!", LogLevel::Error));
  EXPECT_EQ(SceneObject::Find("(singleton) Guarded"), nullptr);
  EXPECT_FALSE(a->gameObject().persistent());
  (void)b;
}

// A stray duplicate being destroyed must not switch the singleton off.
TEST_F(SingletonTest, GuardedSurvivesDestroyedDuplicate) {
  auto* kept = Guarded::Instance();
  // The duplicate becomes the instance on waking, so its end clears the record. The next call must
  // find the kept one again instead of taking the singleton for gone.
  Object::Destroy(SceneObject::Create("dup")->AddComponent<Guarded>());
  Step();
  Guarded* again = Guarded::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again, kept);
}

TEST_F(SingletonTest, GuardedAfterSceneChangeStillThere) {
  SceneManager::Register("next", [] {});
  auto* kept = Guarded::Instance();
  SceneManager::LoadScene("next");
  // The load is not immediate; the steps let the scene change happen before the instance is asked
  // for.
  Step(2);
  EXPECT_EQ(Guarded::Instance(), kept);
}

// A manager torn down at quit that asks for a singleton gets null, and no
// new object is made while the world is being cleared.
struct AsksAtTeardown : Component {
  static inline bool asked = false;
  static inline Guarded* got = nullptr;
  void OnDestroy() override {
    asked = true;
    got = Guarded::Instance();
  }
};

TEST_F(SingletonTest, GuardedRefusesWhileQuitting) {
  AsksAtTeardown::asked = false;
  SceneObject::Create("asker")->AddComponent<AsksAtTeardown>();
  engine->Shutdown();
  // The pointer starts out null, so without this flag the next check would pass even if OnDestroy
  // had never run.
  ASSERT_TRUE(AsksAtTeardown::asked);
  EXPECT_EQ(AsksAtTeardown::got, nullptr);
  EXPECT_TRUE(Log::Contains("already destroyed on application quit", LogLevel::Warning));
  EXPECT_EQ(SceneObject::Find("(singleton) Guarded"), nullptr);
}

TEST_F(SingletonTest, ReEntrantInstanceDoesNotDeadlock) {
  ReEntrant* r = ReEntrant::Instance();
  ASSERT_NE(r, nullptr);
  // The base Awake has already recorded the instance, so the inner call returns the object that is
  // still waking.
  EXPECT_EQ(r->seen, r);
}

TEST_F(SingletonTest, LeanCreatesObjectNamedAfterType) {
  Lean* l = Lean::Instance();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->gameObject().name, "Lean");
  EXPECT_TRUE(l->gameObject().persistent());
  EXPECT_EQ(l->setUps, 1);
  EXPECT_EQ(Lean::Instance(), l);
}

TEST_F(SingletonTest, LeanDuplicateLosesOnlyItsComponent) {
  Lean* first = Lean::Instance();
  SceneObject* other = SceneObject::Create("later");
  other->AddComponent<Other>();
  Lean* dup = other->AddComponent<Lean>();
  // The duplicate is only marked at this point, so its fields can still be read until the step
  // removes it.
  EXPECT_TRUE(dup->IsDestroying());
  EXPECT_EQ(dup->setUps, 0) << "a duplicate must not set itself up";
  Step();
  EXPECT_NE(SceneObject::Find("later"), nullptr);
  EXPECT_NE(other->GetComponent<Other>(), nullptr);
  EXPECT_EQ(other->GetComponent<Lean>(), nullptr);
  EXPECT_EQ(Lean::Instance(), first);
}

TEST_F(SingletonTest, LeanRecreatedAfterDestroy) {
  Lean* first = Lean::Instance();
  Object::Destroy(&first->gameObject());
  Step();
  Lean* second = Lean::Instance();
  ASSERT_NE(second, nullptr);
  // A new component starts from zero and sets itself up once. Comparing addresses would prove
  // little, since freed memory may be used again.
  EXPECT_EQ(second->setUps, 1);
}

}  // namespace
}  // namespace nf
