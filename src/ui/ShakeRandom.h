// An occasional wobble: wait `interval` (drawn once between minTime and
// maxTime), shake the rotation for `timeShake`, 1,000 rounds. Destroying the
// component stops it at once.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

class ShakeRandom : public Component {
 public:
  static constexpr int kRounds = 1000;
  float minTime = 3;
  float maxTime = 6;
  float timeShake = 1;
  float interval = 4;
  /// Degrees per axis; the screen's rotation is about z.
  Vec3 strengthRotate{0, 0, 70};

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace nf
