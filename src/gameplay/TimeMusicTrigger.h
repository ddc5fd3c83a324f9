// A trigger stages carry that fires once when the match's music passes a time.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class DoTrigger;

/// Fires once, when the match's music passes `timeTrigger`: every trigger,
/// or `numTriggerRandom` of them chosen at random.
class TimeMusicTrigger : public Component {
 public:
  float timeTrigger = 0;
  std::vector<Handle<DoTrigger>> listTrigger;
  int numTriggerRandom = 0;
  bool isFired = false;

  void FireAll();
  void FireRandom();

 protected:
  void Update() override;
};

}  // namespace nf
