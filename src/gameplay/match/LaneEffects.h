// What the lanes show of a touch: the receptor under the tap line dips (and
// plays its frames) on a press, stays down while a long note is held, and a
// hit leaves a short effect on the line, drawn from a pool.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "ui/ObjectPool.h"

namespace nf {

class GameController;

/// The lane receptors and hit effects of one match.
class LaneEffects {
 public:
  explicit LaneEffects(GameController& match) : match_(match) {}

  ObjectPool touchEffectPool;
  /// The hit effect's template when the stage names none.
  std::string touchEffectPrefab;
  /// Lane receptors under the tap area, one per lane.
  std::vector<Handle<SceneObject>> listTouchEffect;

  /// A tap: the receptor dips and comes back.
  void Press(int lane);
  /// A held long note: the receptor stays down, its frames looping.
  void StartHold(int lane);
  void StopHold(int lane);
  /// A hit effect at `position`, back to the pool after its own time.
  void AddHitEffect(Vec3 position, int animIndex);

 private:
  SceneObject* Receptor(int lane) const;
  GameController& match_;
};

}  // namespace nf
