// Each time its object shows: starts its particle system, then plays `soundFx`.
#pragma once
#include <string>

#include "engine/core/Object.h"

namespace nf {

class PlayOnEnable : public Component {
 public:
  std::string soundFx;

 protected:
  void OnEnable() override;
};

}  // namespace nf
