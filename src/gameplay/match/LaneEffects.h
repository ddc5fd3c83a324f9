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

class MatchSink;
struct MatchScene;

/// The lane receptors and hit effects of one match.
class LaneEffects {
 public:
  LaneEffects(const MatchScene& scene, MatchSink& sink) : scene_(scene), sink_(sink) {}

  ObjectPool touchEffectPool;
  /// Lane receptors under the tap area, one per lane.
  std::vector<Handle<SceneObject>> listTouchEffect;

  /// A tap: the receptor dips and comes back.
  void Press(int lane);
  /// A held long note: the receptor stays down, its frames looping.
  void StartHold(int lane);
  void StopHold(int lane);
  /// A hit effect at `position` (the stage's look, else MatchScene::touchEffectPrefab),
  /// back to the pool after its own time.
  void AddHitEffect(Vec3 position, int animIndex);

 private:
  SceneObject* Receptor(int lane) const;
  const MatchScene& scene_;
  MatchSink& sink_;
};

}  // namespace nf
