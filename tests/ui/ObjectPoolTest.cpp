/*
 * Drives an ObjectPool through its free and in-use lists and checks which object Get hands out
 * next. An object enters through Add as in use, moves to the free list through Return, and goes
 * back in use through Get. The engine fixture is needed because pooled entries are scene objects
 * that can be destroyed while the pool still lists them.
 */
#include <gtest/gtest.h>

#include "support/TestEngine.h"
#include "ui/ObjectPool.h"

namespace nf {
namespace {

using test::EngineTest;
using ObjectPoolTest = EngineTest;

SceneObject* Make(const char* name, bool active = true) {
  SceneObject* o = SceneObject::Create(name);
  o->SetActive(active);
  return o;
}

TEST_F(ObjectPoolTest, NewPoolIsEmpty) {
  ObjectPool pool;
  EXPECT_EQ(pool.Get(), nullptr);
  EXPECT_TRUE(pool.freeObjects.empty());
  EXPECT_TRUE(pool.usedObjects.empty());
}

TEST_F(ObjectPoolTest, FreeObjectsComeBackOldestFirstAndActive) {
  ObjectPool pool;
  SceneObject* a = Make("a");
  SceneObject* b = Make("b");
  pool.Add(a);
  // a is already hidden and Return without a flag leaves it so, while b is hidden by the false
  // passed to Return. Both end inactive, and Get has to switch them on.
  a->SetActive(false);
  pool.Return(a);
  pool.Add(b);
  pool.Return(b, false);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(pool.Get(), a);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(pool.Get(), b);
  EXPECT_EQ(pool.Get(), nullptr);
  // The last Get found nothing, and its null must not be recorded as in use.
  EXPECT_EQ(pool.usedObjects.size(), 2u);
}

TEST_F(ObjectPoolTest, ReturnKeepsTheActiveStateUnlessTold) {
  ObjectPool pool;
  SceneObject* a = Make("a");
  pool.Add(a);
  pool.Return(a);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(pool.usedObjects.empty());
  ASSERT_EQ(pool.freeObjects.size(), 1u);
}

TEST_F(ObjectPoolTest, DestroyedFreeObjectsAreSkippedAndDropped) {
  ObjectPool pool;
  SceneObject* a = Make("a");
  SceneObject* b = Make("b");
  pool.Return(a, false);  // never registered: still joins the free list
  pool.Return(b, false);
  Object::Destroy(a);
  // Destroy takes effect at the end of the frame, so the entry is dead only after this step.
  Step();
  EXPECT_EQ(pool.Get(), b);
  // Get dropped the dead a on its way to b, so no stale entry is left in the list.
  EXPECT_TRUE(pool.freeObjects.empty());
  EXPECT_EQ(pool.Get(), nullptr);
}

TEST_F(ObjectPoolTest, ReturnAllFreesInUseOrder) {
  ObjectPool pool;
  SceneObject* o[3] = {Make("x"), Make("y"), Make("z")};
  for (SceneObject* x : o) pool.Add(x);
  pool.ReturnAll();
  EXPECT_TRUE(pool.usedObjects.empty());
  for (SceneObject* x : o) EXPECT_FALSE(x->activeSelf());
  // Objects come back in the order they were added, x, y, z, since ReturnAll keeps the in-use
  // order and Get takes from the front.
  for (SceneObject* x : o) EXPECT_EQ(pool.Get(), x);
}

TEST_F(ObjectPoolTest, DestroyAllEndsEveryObjectAtOnceAndThePoolLivesOn) {
  ObjectPool pool;
  SceneObject* used = Make("used");
  SceneObject* free = Make("free");
  // Handles turn false once their object is destroyed, so they can be tested after DestroyAll,
  // when the raw pointers must not be used.
  Handle<SceneObject> hu(used), hf(free);
  pool.Add(used);
  pool.Return(free, false);
  pool.DestroyAll();
  EXPECT_FALSE(hu);  // not deferred to the frame's end
  EXPECT_FALSE(hf);
  EXPECT_EQ(pool.Get(), nullptr);
  SceneObject* c = Make("c");
  pool.Add(c);
  pool.Return(c);
  EXPECT_EQ(pool.Get(), c);
}

// A second return of the same object would hand it out twice.
TEST_F(ObjectPoolTest, ReturningTwiceDoesNotDuplicate) {
  ObjectPool pool;
  SceneObject* a = Make("a");
  pool.Add(a);
  pool.Return(a, false);
  pool.Return(a, false);
  EXPECT_EQ(pool.Get(), a);
  EXPECT_EQ(pool.Get(), nullptr);

  // Nor does a late second return show an object that waits in the pool.
  pool.Return(a, false);
  // The flag of a repeated return is ignored along with the return itself. Otherwise a free object
  // would become visible while it waits in the pool.
  pool.Return(a, true);
  EXPECT_FALSE(a->activeSelf());
}

TEST_F(ObjectPoolTest, DeadInUseEntriesArePurgedOnReturn) {
  ObjectPool pool;
  SceneObject* a = Make("a");
  SceneObject* b = Make("b");
  pool.Add(a);
  pool.Add(b);
  Object::Destroy(a);
  Step();
  // Returning b also clears out the dead a. Without that, entries destroyed during use would pile
  // up in the in-use list.
  pool.Return(b);
  EXPECT_TRUE(pool.usedObjects.empty());
}

}  // namespace
}  // namespace nf
