// Reuse of scene objects that are costly to create (note boxes, score
// numbers, touch effects, toasts). The pool never creates objects: a caller
// whose Get finds nothing creates one from its own template and registers it
// with Add; it hands objects back with Return.
#pragma once
#include <deque>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class ObjectPool {
 public:
  /// Objects handed back and waiting, oldest first.
  std::deque<Handle<SceneObject>> freeObjects;
  /// Objects handed out or registered as in use.
  std::vector<Handle<SceneObject>> usedObjects;

  /// The oldest free object that still exists, made active; null when none.
  SceneObject* Get();
  /// Registers an object the caller created as in use (its active state stays).
  void Add(SceneObject* o);
  /// Hands an object back without touching its active state.
  void Return(SceneObject* o);
  /// Sets the active state, then hands the object back.
  void Return(SceneObject* o, bool active);
  /// Deactivates every object in use and frees them all, in order.
  void ReturnAll();
  /// Destroys every object of both lists at once and empties the pool.
  void DestroyAll();

 private:
  bool IsFree(const SceneObject* o) const;
};

/// The name the match's code gives its note and effect pools.
using SpawnPool = ObjectPool;

}  // namespace nf
