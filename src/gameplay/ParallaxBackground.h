// A decorative layer that follows a share of the stage background's
// movement, for depth. It finds the background through the running match,
// and waits (trying each frame) while the match has none. A layer that
// stands on the stage already moves with the background: its share comes on
// top, so a layer nearer the viewer than the backdrop has a share above 0.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

class ParallaxBackground : public Component {
 public:
  /// 0 keeps the layer still, 1 moves it with the background.
  float parallaxEffectMultiplier = 0;
  Handle<SceneObject> target;
  Vec3 lastTargetPosition{};

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  bool FindTarget();
};

}  // namespace nf
