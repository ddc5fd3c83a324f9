// Endless sideways drift of a scene object around world x 0:
// x = range * cos((t + phase) * speed), t the scaled game time. Each enabling
// draws a new phase and direction, so objects enabled together drift apart.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

class MovingLoop : public Component {
 public:
  float range = 3;
  float speed = 2;
  float offset = 0;
  float phase = 0;
  Vec3 position{};

  /// The drift at scaled time `t` for a range, speed and phase.
  static float OffsetAt(double t, float range, float speed, float phase);
  /// A new phase (a random fraction of one over the speed) and a random direction.
  static void Draw(float& speed, float& phase);

 protected:
  void OnEnable() override { Draw(speed, phase); }
  void Update() override;
};

}  // namespace nf
