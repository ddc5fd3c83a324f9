// Starts its object's particles and a sound each time the object shows.
#pragma once
#include <string>

#include "engine/core/Object.h"

namespace nf {

/// Each time its object shows: starts its particle system, then plays `soundFx`.
class PlayOnEnable : public Component {
 public:
  std::string soundFx;

 protected:
  void OnEnable() override;
};

}  // namespace nf
