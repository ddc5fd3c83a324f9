// Debug switches of the match: hides the scene's test objects and offers two
// console commands, "kc" (no dying: "kc 0" on, "kc -1" off) and "sc" (swap
// the singers, also of a running match).
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "foundation/Singleton.h"

namespace nf {

class DebugList : public Singleton<DebugList> {
 public:
  std::vector<Handle<SceneObject>> listTestGameObject;

  /// Misses do not lower the health bar while `value` is 0 or more.
  static void NotDie(int value);
  static void SwapCharacter();

 protected:
  void Start() override;
};

}  // namespace nf
