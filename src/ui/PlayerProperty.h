// How a character model shows on the selection screens: its scale and offset.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

class PlayerProperty : public Component {
 public:
  float scale = 1;
  Vec3 offsetPosition{};
};

}  // namespace nf
