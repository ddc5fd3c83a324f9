// A steady spin: one turn every `timePerLoop` seconds, 10,000 turns, started
// once when the object starts.
#pragma once
#include "engine/core/Object.h"

namespace nf {

class RotationLoop : public Component {
 public:
  static constexpr int kTurns = 10000;
  float timePerLoop = 10;

 protected:
  void Start() override;
};

}  // namespace nf
