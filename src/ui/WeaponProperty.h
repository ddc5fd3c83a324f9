// How a weapon model shows on the weapon screen, and its shown name.
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

class WeaponProperty : public Component {
 public:
  float scale = 1;
  Vec3 offsetPosition{};
  Vec3 offsetRotation{};
  Vec3 offsetScale{1, 1, 1};
  std::string description;

  /// The object's name with every hyphen turned into a space.
  std::string weaponName() const {
    std::string name = gameObject().name;
    for (char& c : name)
      if (c == '-') c = ' ';
    return name;
  }
};

}  // namespace nf
