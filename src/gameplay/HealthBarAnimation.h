// Lets a stage animation follow the health bar: each frame the named state is
// shown, halted, at the bar's value as its normalised time. Rises, falls or
// both can be followed; with one of them off the animation never goes back.
#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class Animator;

class HealthBarAnimation : public Component {
 public:
  Handle<Animator> animator;
  std::string animationName;
  bool runWhenIncrease = true;
  bool runWhenDescrease = true;
  bool isReverse = false;
  /// Bar value last taken over; below 0 when none yet.
  float lastValue = -1;

 protected:
  void Update() override;
};

}  // namespace nf
